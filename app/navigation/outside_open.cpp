/*
 * Hands a web address or a local folder to the system's opener as a coroutine and reports whether
 * it was opened. When the opener answers false, both functions go through the same exclamation
 * notice and wait for it before they complete.
 */
#include "app/navigation/outside_open.h"

#include "app/navigation/dialog_presenter.h"
#include "platform/url_launcher.h"

#include <QWidget>

namespace outside {

namespace {

QCoro::Task<void> tellNotOpened(DialogPresenter &dialogs, QPointer<QWidget> from, QString message)
{
    DialogPresenter::Look look;
    look.icon = DialogIcon::exclamation;
    auto telling = dialogs.inform(std::move(from), std::move(message), look);
    co_await std::move(telling);
}

} // namespace

// dialogs is held by reference across the waits, so the presenter must outlive the coroutine.
QCoro::Task<bool> openPage(DialogPresenter &dialogs, QPointer<QWidget> from, QUrl page)
{
    platform::IUrlLauncher &launcher = platform::urlLauncher();
    // Leaves before any launch, so a refused address gives false without a notice.
    if (!launcher.canLaunch(page))
        co_return false;
    auto opening = launcher.launch(page);
    const bool opened = co_await std::move(opening);
    if (!opened) {
        auto telling = tellNotOpened(dialogs, from, kPageNotOpened);
        co_await std::move(telling);
    }
    co_return opened;
}

QCoro::Task<bool> openFolder(DialogPresenter &dialogs, QPointer<QWidget> from, QString folder)
{
    auto opening = platform::urlLauncher().openLocalFolder(folder);
    const bool opened = co_await std::move(opening);
    if (!opened) {
        auto telling = tellNotOpened(dialogs, from, kFolderNotOpened);
        co_await std::move(telling);
    }
    co_return opened;
}

} // namespace outside
