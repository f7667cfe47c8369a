#pragma once

#include "app/controllers/load_state.h"
#include "app/models/kept_list.h"
#include "app/models/model_song.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The music schedule's logic: the day shown (Korea time, moved in whole 24-hour steps from
// the moment the schedule was opened, never past now) and its songs, kept in their list. Each
// day asked starts its own load at once; only the answer of the latest is kept, so quick
// steps never leave another day's songs under the bar.
class PanelTabMusicScheduleController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr qint64 kDayMs = 86'400'000;
    static constexpr int kScrollStep = 90;

    // The rows' records: shared with the song rows, which change their like counts.
    using Songs = QList<std::shared_ptr<ModelSong>>;

    // Asks for today's songs at once.
    explicit PanelTabMusicScheduleController(int pid, QObject *parent = nullptr);

    int pid() const { return m_pid; }
    const QDateTime &currentDate() const { return m_currentDate; }
    // currentDate as "yyyy-MM-dd".
    QString fetchDate() const;
    // The day of the songs held, "yyyy-MM-dd".
    const QString &songsDate() const { return m_songsDate; }
    bool isLoading() const { return m_songs.isLoading(); }
    // Empty until the first answer and for a day without songs.
    const Songs &songList() const { return m_songs.items(); }
    // loading, ready, empty, or error when the latest request failed or could not be read.
    LoadState state() const;

    // Shows fetchDate (or the day shown again) and asks for its songs.
    void update(std::optional<QDateTime> fetchDate = std::nullopt);
    void previousDay();
    // Only while the day shown is more than 24 hours before now.
    void nextDay();
    bool canGoForward() const;

    // "03월 05일 (화)": month and day of two digits, the short Korean weekday.
    static QString dayText(const QDate &date);

private:
    // Loads the songs of the day asked last; tells changed() as it starts and ends.
    QCoro::Task<void> load();

    int m_pid;
    QDateTime m_currentDate;
    // The day the latest load asks for: the day of its answer, once kept.
    QString m_askedDate;
    QString m_songsDate;
    KeptList<std::shared_ptr<ModelSong>> m_songs;
};
