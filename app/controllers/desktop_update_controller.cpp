/*
 * Relays between the update views and the updater, keeping no status of its own: each answer is
 * read from the updater when asked.
 */
#include "app/controllers/desktop_update_controller.h"

#include "app/services/desktop_updater.h"

DesktopUpdateController::DesktopUpdateController(DesktopUpdater &updater, QObject *parent)
    : ChangeNotifier(parent)
    , m_updater(&updater)
{
    connect(&updater, &DesktopUpdater::changed, this, &DesktopUpdateController::notifyListeners);
}

void DesktopUpdateController::start(const QString &runningVersion)
{
    // Once the updater has gone, this does nothing, no install is offered and the version is
    // empty.
    if (m_updater)
        m_updater->start(runningVersion);
}

bool DesktopUpdateController::offersInstall() const
{
    return m_updater && m_updater->status() == UpdateStatus::readyToInstall;
}

QString DesktopUpdateController::newestVersion() const
{
    return m_updater ? m_updater->newestVersion() : QString();
}

void DesktopUpdateController::dismiss()
{
    if (m_updater)
        m_updater->dismiss();
}

QCoro::Task<bool> DesktopUpdateController::install()
{
    // A local copy, because this controller may be gone when the wait ends; it clears itself if
    // the updater goes.
    QPointer<DesktopUpdater> updater = m_updater;
    if (!updater)
        co_return false;
    co_await updater->install();
    // Still here: the installer was not opened.
    co_return updater && updater->status() == UpdateStatus::error;
}
