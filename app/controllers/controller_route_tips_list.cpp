/*
 * Fetches the help desk's tips in a coroutine that may outlive its controller, and replaces the
 * list only after a successful answer.
 */
#include "app/controllers/controller_route_tips_list.h"

#include "app/managers/manager_cs.h"
#include "app/utils/logger.h"

#include <QPointer>

#include <exception>

namespace {

constexpr auto kTag = "RouteTipsList";

} // namespace

RouteTipsListController::RouteTipsListController(QObject *parent)
    : ChangeNotifier(parent)
{
}

QCoro::Task<bool> RouteTipsListController::load()
{
    // The controller may be destroyed during the wait, so members are touched afterwards only
    // while self is set.
    QPointer<RouteTipsListController> self(this);
    QList<ModelCSQuestion> tips;
    // Tells a failed call from an empty answer, which does replace the tips.
    bool fetched = false;
    try {
        auto fetching = CsManager::getTipList();
        tips = co_await std::move(fetching);
        fetched = true;
    } catch (const std::exception &error) {
        // Nothing is told about a page that has gone meanwhile.
        if (self)
            Logger::warning(kTag, QStringLiteral("the tips could not be fetched: %1").arg(QString::fromUtf8(error.what())));
    }
    if (!self || !fetched)
        co_return false;
    m_tips = tips;
    co_return true;
}
