#include "app/controllers/controller_route_one_to_one_list.h"

#include "app/controllers/controller_route_one_to_one_ask.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_cs.h"
#include "app/utils/logger.h"

#include <QPointer>

#include <exception>

namespace {

constexpr auto kTag = "RouteOneToOneList";

} // namespace

RouteOneToOneListController::RouteOneToOneListController(QObject *parent)
    : ChangeNotifier(parent)
{
    connect(&RouteOneToOneAskController::questionsWritten(), &toolkit::ChangeNotifier::changed, this,
            &RouteOneToOneListController::questionWritten);
}

QCoro::Task<bool> RouteOneToOneListController::load()
{
    const int userNo = AuthManager::userNo();
    if (userNo < 1)
        co_return false;
    QPointer<RouteOneToOneListController> self(this);
    QList<ModelCSQuestion> questions;
    bool fetched = false;
    try {
        auto fetching = CsManager::getOneToOneList(userNo);
        questions = co_await std::move(fetching);
        fetched = true;
    } catch (const std::exception &error) {
        // Nothing is told about a page that has gone meanwhile.
        if (self)
            Logger::warning(kTag, QStringLiteral("the questions could not be fetched: %1").arg(QString::fromUtf8(error.what())));
    }
    if (!self || !fetched)
        co_return false;
    m_questions = questions;
    co_return true;
}

QCoro::Task<WriteResult> RouteOneToOneListController::remove(int itemID)
{
    CsManager manager;
    auto deleting = manager.delOneToOneQuestion(itemID, AuthManager::userNo());
    const WriteResult deleted = co_await std::move(deleting);
    if (!deleted.done())
        Logger::warning(kTag, QStringLiteral("the question was not deleted (%1) %2").arg(int(deleted.outcome)).arg(deleted.reason));
    co_return deleted;
}
