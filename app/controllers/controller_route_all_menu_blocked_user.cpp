/*
 * Keeps the state of the blocked-user page and carries out its switch and its unblocking. load()
 * moves m_phase from loading to read or failed, and state() combines that phase with the shared
 * list of hidden users. After a wait the coroutines check a QPointer to the controller before they
 * touch members, since the page can close meanwhile.
 */
#include "app/controllers/controller_route_all_menu_blocked_user.h"

#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_my_data.h"
#include "app/models/write_result.h"
#include "app/navigation/dialog_presenter.h"
#include "app/utils/logger.h"
#include "toolkit/app_context.h"
#include "toolkit/others_text.h"

#include <utility>

namespace {

constexpr auto kTag = "RouteAllMenuBlockedUser";

} // namespace

RouteAllMenuBlockedUserController::RouteAllMenuBlockedUserController(const toolkit::AppContext &context, QObject *parent)
    : ChangeNotifier(parent)
    , m_myData(context.get<MyDataManager>())
    , m_settings(context.get<AppSettingManager>())
    , m_dialogs(context.get<DialogPresenter>())
{
}

RouteAllMenuBlockedUserController::~RouteAllMenuBlockedUserController() = default;

const KeptList<ModelBlockedUser> &RouteAllMenuBlockedUserController::blockedUsers() const
{
    return m_myData.blockedUsers();
}

LoadState RouteAllMenuBlockedUserController::state() const
{
    switch (m_phase) {
    case Phase::loading: return LoadState::loading;
    case Phase::failed: return LoadState::error;
    case Phase::read: break;
    }
    // Reached only in the read phase, so an empty list means that nobody is hidden, not that
    // nothing has arrived yet.
    return blockedUsers().items().isEmpty() ? LoadState::empty : LoadState::ready;
}

QCoro::Task<void> RouteAllMenuBlockedUserController::load()
{
    QPointer<RouteAllMenuBlockedUserController> self(this);
    m_phase = Phase::loading;
    notifyListeners();
    auto reading = m_settings.hideUser();
    const bool hide = co_await std::move(reading);
    if (!self)
        co_return;
    m_hideUser = hide;
    // Announced while the phase is still loading: the switch can show its value before the list is
    // there.
    notifyListeners();
    auto fetching = m_myData.blockedUsers().load();
    const std::optional<QList<ModelBlockedUser>> loaded = co_await std::move(fetching);
    if (!self)
        co_return;
    // A list that arrived empty still counts as read and makes state() empty; only a missing value
    // is a failure.
    m_phase = loaded ? Phase::read : Phase::failed;
    notifyListeners();
}

QCoro::Task<bool> RouteAllMenuBlockedUserController::setHideUser(bool value)
{
    QPointer<RouteAllMenuBlockedUserController> self(this);
    auto storing = m_settings.setHideUser(value);
    co_await std::move(storing);
    // Updated only after the store has completed, and skipped when the controller has gone; the
    // caller gets the value either way.
    if (self)
        m_hideUser = value;
    co_return value;
}

QCoro::Task<void> RouteAllMenuBlockedUserController::unblock(QPointer<QWidget> page, ModelBlockedUser user)
{
    QPointer<RouteAllMenuBlockedUserController> self(this);
    auto asking = m_dialogs.confirm(page, toolkit::others_text::isolated(user.hideDispName) + QStringLiteral("님을 차단 해제하시겠습니까?"));
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    auto removing = m_myData.removeBlockedUser(user.hideUserNo);
    const WriteResult shown = co_await std::move(removing);
    if (shown.done())
        co_return;
    // Logged before the check of self because it needs only the coroutine's own copies; the
    // dialogs below are reached through a member and need the controller alive.
    Logger::warning(kTag, QStringLiteral("%1 is not unblocked (%2) %3").arg(user.hideUserNo).arg(int(shown.outcome)).arg(shown.reason));
    if (!self)
        co_return;
    DialogPresenter::Look told;
    told.icon = DialogIcon::exclamation;
    auto telling = shown.outcome == WriteOutcome::unknown ? m_dialogs.tellUnsure(page, shown.told(QString::fromUtf8(kUnblockFailedText)))
                                                          : m_dialogs.inform(page, shown.told(QString::fromUtf8(kUnblockFailedText)), told);
    co_await std::move(telling);
}
