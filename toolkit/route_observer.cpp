/*
 * Keeps lists of subscribers by route id and calls them back when a pop is reported. Subscribing
 * triggers didPush directly, while didPop goes through notify, which tolerates lists changing
 * during the callbacks. The lists hold plain pointers and own nothing.
 */
#include "toolkit/route_observer.h"

#include "toolkit/route.h"

namespace toolkit {

RouteObserver::RouteObserver(QObject *parent)
    : QObject(parent)
{
}

void RouteObserver::subscribe(RouteAware *aware, const Route *route)
{
    if (!aware || !route)
        return;
    QList<RouteAware *> &subscribers = m_listeners[route->id()];
    if (subscribers.contains(aware))
        return;
    subscribers.append(aware);
    // Comes after the append, so the callback may already unsubscribe; the list reference must not
    // be used after it.
    aware->didPush();
}

void RouteObserver::unsubscribe(RouteAware *aware)
{
    for (auto it = m_listeners.begin(); it != m_listeners.end();) {
        it->second.removeAll(aware);
        // Dropping empty lists keeps ids of finished routes from piling up in the map.
        it = it->second.isEmpty() ? m_listeners.erase(it) : std::next(it);
    }
}

bool RouteObserver::isSubscribed(const RouteAware *aware) const
{
    for (const auto &[id, subscribers] : m_listeners) {
        if (subscribers.contains(const_cast<RouteAware *>(aware)))
            return true;
    }
    return false;
}

void RouteObserver::didPop(Route *route, Route *previousRoute)
{
    // The uncovered route hears of the pop before the popped one does.
    if (previousRoute)
        notify(previousRoute->id(), &RouteAware::didPopNext);
    if (route)
        notify(route->id(), &RouteAware::didPop);
}

void RouteObserver::notify(quint64 routeId, void (RouteAware::*handler)())
{
    const auto found = m_listeners.find(routeId);
    if (found == m_listeners.end())
        return;
    // A copy: a subscriber may unsubscribe (or subscribe others) from its callback.
    const QList<RouteAware *> subscribers = found->second;
    for (RouteAware *aware : subscribers) {
        // Compares the pointer only, so one that an earlier callback unsubscribed is skipped
        // without being touched. A subscription to any route counts, not just this one.
        if (isSubscribed(aware))
            (aware->*handler)();
    }
}

} // namespace toolkit
