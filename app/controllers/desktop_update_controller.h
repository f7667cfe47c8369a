#pragma once

#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

class DesktopUpdater;

// What the title bar and the update overlay show of the self-updater and ask of it: whether
// a verified installer waits to be offered, its version, "나중에 하기" and "업데이트".
// Notifies whenever the updater's status changes.
class DesktopUpdateController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    explicit DesktopUpdateController(DesktopUpdater &updater, QObject *parent = nullptr);

    // Starts the updater's one check of the run (later calls do nothing).
    void start(const QString &runningVersion);
    // A verified installer waits for the listener's answer.
    bool offersInstall() const;
    QString newestVersion() const;
    // "나중에 하기": the offer goes for the rest of the run.
    void dismiss();
    // "업데이트": true when the installer was not opened and the window stays (the listener is
    // told), false once the system opened it (the window closes) or the offer had gone.
    QCoro::Task<bool> install();

private:
    QPointer<DesktopUpdater> m_updater;
};
