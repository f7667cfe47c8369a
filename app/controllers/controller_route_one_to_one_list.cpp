/*
 * Keeps the member's questions in a KeptList and relays the ask controller's shared notifier as
 * its own signal. Neither a relayed question nor a deletion changes the kept list: the owner calls
 * load() again to see it.
 */
#include "app/controllers/controller_route_one_to_one_list.h"

#include "app/controllers/controller_route_one_to_one_ask.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_cs.h"
#include "app/utils/logger.h"

#include <QPointer>

namespace {

constexpr auto kTag = "RouteOneToOneList";

} // namespace

RouteOneToOneListController::RouteOneToOneListController(QObject *parent)
    : ChangeNotifier(parent)
    , m_questions(kTag, QStringLiteral("the questions"), [] { return CsManager::getOneToOneList(AuthManager::userNo()); })
{
    // Bound to this object, so Qt drops the connection when the controller is destroyed, although
    // the notifier lives on.
    connect(&RouteOneToOneAskController::questionsWritten(), &toolkit::ChangeNotifier::changed, this,
            &RouteOneToOneListController::questionWritten);
}

QCoro::Task<bool> RouteOneToOneListController::load()
{
    if (AuthManager::userNo() < 1)
        co_return false;
    auto loading = m_questions.load();
    const std::optional<QList<ModelCSQuestion>> loaded = co_await std::move(loading);
    // A member without questions still loads as true: only a missing result, not an empty list,
    // means failure.
    co_return loaded.has_value();
}

QCoro::Task<WriteResult> RouteOneToOneListController::remove(qint64 itemID)
{
    CsManager manager;
    auto deleting = manager.delOneToOneQuestion(itemID, AuthManager::userNo());
    const WriteResult deleted = co_await std::move(deleting);
    if (!deleted.done())
        Logger::warning(kTag, QStringLiteral("the question was not deleted (%1) %2").arg(int(deleted.outcome)).arg(deleted.reason));
    co_return deleted;
}
