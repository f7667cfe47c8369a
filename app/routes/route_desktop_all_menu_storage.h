#pragma once

#include "app/models/model_record.h"
#include "app/navigation/route_state_base.h"
#include "platform/scheduler.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QHash>
#include <QList>

class AsyncContent;
class DesktopFileManager;
class QFileSystemWatcher;
class QToolButton;
class QVBoxLayout;
class TileRecord;

// The recordings of the live stream (MP3 files of the recordings folder), newest first. The
// list follows the folder while the screen is open: a new, grown or removed file reloads it
// once its events have settled (a recording being written changes constantly).
class RouteDesktopAllMenuStorage : public RouteStateBase
{
    Q_OBJECT
public:
    static constexpr int kScrollStep = 100;
    static constexpr int kSettleMs = 500; // how long the folder must be quiet before a reload

    explicit RouteDesktopAllMenuStorage(const toolkit::AppContext &context, QWidget *parent = nullptr);
    ~RouteDesktopAllMenuStorage() override;

    // Sorts records newest first by the stamp at the end of their names ("..._yyyyMMddHHmmss.mp3";
    // an hour of one digit counts as written with two; a stamp that is no number counts as 0).
    // A name numbered because it was taken ("..._yyyyMMddHHmmss (2).mp3") has the stamp before
    // its number, and of one stamp the higher number is the newer.
    static void alignDatas(QList<ModelRecord> &records);
    static qint64 stampOf(const QString &fileName);

    // Reads the folder into the shown records: MP3 files ("mp3" exactly) whose length can be
    // read, but for the one a recorder is writing now; a file read before is not read again.
    QCoro::Task<void> getDatas();
    // Reads, sorts and shows the list; a reload asked for while one runs follows it.
    QCoro::Task<void> onRefresh();

    const QList<ModelRecord> &shownRecords() const { return m_shown; }
    QList<TileRecord *> tiles() const;
    AsyncContent *content() const { return m_content; }
    QToolButton *folderButton() const { return m_folder; }
    QString folderPath() const;

private:
    void watch();
    void scheduleReload();
    void showRows();

    toolkit::AppContext m_context;
    DesktopFileManager &m_files;
    AsyncContent *m_content;
    QWidget *m_rows;
    QVBoxLayout *m_rowColumn;
    QToolButton *m_folder;
    QFileSystemWatcher *m_watcher;
    platform::ScheduledTimer m_settle;
    QList<ModelRecord> m_shown;
    QHash<QString, ModelRecord> m_known; // by path
    bool m_loading = false;
    bool m_reloadAgain = false;
};
