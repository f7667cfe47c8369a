#include "app/controllers/controller_route_ad.h"

#include "app/controllers/reports.h"
#include "app/managers/manager_app.h"
#include "app/managers/setting_register.h"
#include "app/navigation/outside_open.h"
#include "toolkit/completer.h"
#include "toolkit/fire_and_forget.h"

namespace {

constexpr auto kTag = "RouteAdController";

// Whichever comes first ends the wait: the listener's return (true) or the system's answer
// that nothing opened the page (false). The other is ignored.
QCoro::Task<void> endWhenBack(QCoro::Task<void> back, toolkit::Completer<bool> ended)
{
    co_await std::move(back);
    ended.complete(true);
}

QCoro::Task<void> endWhenNotOpened(QCoro::Task<bool> opening, toolkit::Completer<bool> ended)
{
    const bool opened = co_await std::move(opening);
    if (!opened)
        ended.complete(false);
}

} // namespace

RouteAdController::RouteAdController(qint64 adverID)
    : m_adverID(adverID)
{
}

void RouteAdController::reportShown() const
{
    Reports::adverAction(Reports::AdverAction::view, m_adverID);
}

double RouteAdController::videoVolume() const
{
    return SettingRegister::volume.value();
}

QCoro::Task<bool> RouteAdController::followWebLink(DialogPresenter &dialogs, QPointer<QWidget> from, QUrl url)
{
    Reports::adverAction(Reports::AdverAction::click, m_adverID);
    m_externalWorkPending = true;
    // The wait for the return starts before the browser can take the window's place.
    toolkit::Completer<bool> ended;
    toolkit::fireAndForget(endWhenBack(AppManager::waitExternalWork(), ended), QString::fromLatin1(kTag));
    toolkit::fireAndForget(endWhenNotOpened(outside::openPage(dialogs, std::move(from), std::move(url)), ended), QString::fromLatin1(kTag));
    const bool back = co_await ended.future();
    if (!back)
        m_externalWorkPending = false;
    co_return back;
}
