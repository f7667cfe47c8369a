/*
 * Holds the events in a KeptList that fetches them through EventService, and filters that list by
 * type for the page on request.
 */
#include "app/controllers/controller_route_event.h"

#include "app/services/event_service.h"

namespace {

constexpr auto kTag = "RouteEvent";

} // namespace

RouteEventController::RouteEventController(QObject *parent)
    : ChangeNotifier(parent)
    , m_events(kTag, QStringLiteral("the events"), [] { return EventService::events(); })
{
}

QList<ModelVavEvent> RouteEventController::eventsOfType(int type) const
{
    if (type == 0)
        return events();
    QList<ModelVavEvent> listed;
    for (const ModelVavEvent &event : events()) {
        // Order is kept: types 2, 1, 2 asked for 2 give the first and third events.
        if (event.eventType == type)
            listed.append(event);
    }
    return listed;
}

QCoro::Task<bool> RouteEventController::load()
{
    auto loading = m_events.load();
    const std::optional<QList<ModelVavEvent>> loaded = co_await std::move(loading);
    // An empty list that arrived is a success too.
    co_return loaded.has_value();
}
