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
    aware->didPush();
}

void RouteObserver::unsubscribe(RouteAware *aware)
{
    for (auto it = m_listeners.begin(); it != m_listeners.end();) {
        it->second.removeAll(aware);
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
    // Copies: a subscriber may unsubscribe (or subscribe others) from its callback.
    if (previousRoute) {
        const auto below = m_listeners.find(previousRoute->id());
        if (below != m_listeners.end()) {
            const QList<RouteAware *> subscribers = below->second;
            for (RouteAware *aware : subscribers) {
                if (isSubscribed(aware))
                    aware->didPopNext();
            }
        }
    }
    if (route) {
        const auto popped = m_listeners.find(route->id());
        if (popped != m_listeners.end()) {
            const QList<RouteAware *> subscribers = popped->second;
            for (RouteAware *aware : subscribers) {
                if (isSubscribed(aware))
                    aware->didPop();
            }
        }
    }
}

} // namespace toolkit
