#include "app/controllers/controller_route_event.h"

#include "app/services/event_service.h"
#include "app/utils/logger.h"

#include <QPointer>

#include <exception>

namespace {

constexpr auto kTag = "RouteEvent";

} // namespace

RouteEventController::RouteEventController(QObject *parent)
    : ChangeNotifier(parent)
{
}

const QList<ModelVavEvent> &RouteEventController::events() const
{
    static const QList<ModelVavEvent> none;
    return m_all ? *m_all : none;
}

QList<ModelVavEvent> RouteEventController::eventsOfType(int type) const
{
    if (type == 0)
        return events();
    QList<ModelVavEvent> listed;
    for (const ModelVavEvent &event : events()) {
        if (event.eventType == type)
            listed.append(event);
    }
    return listed;
}

QCoro::Task<bool> RouteEventController::load()
{
    QPointer<RouteEventController> self(this);
    QList<ModelVavEvent> list;
    bool fetched = false;
    try {
        auto fetching = EventService::events();
        list = co_await std::move(fetching);
        fetched = true;
    } catch (const std::exception &error) {
        // Nothing is told about a tab that has gone meanwhile.
        if (self)
            Logger::warning(kTag, QStringLiteral("the events could not be fetched: %1").arg(QString::fromUtf8(error.what())));
    }
    if (!self || !fetched)
        co_return false;
    m_all = list;
    co_return true;
}
