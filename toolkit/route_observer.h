#pragma once

#include <QList>
#include <QObject>

#include <map>

namespace toolkit {

class Route;

// Something that wants to hear about its own route: shown, uncovered, popped.
class RouteAware
{
public:
    virtual ~RouteAware() = default;
    // Its route is shown: called once, when it subscribes with that route.
    virtual void didPush() {}
    // The route above its route was popped.
    virtual void didPopNext() {}
    // Its route was popped.
    virtual void didPop() {}
};

// Watches the routes of the navigators it is given to and tells the subscribers of each
// route about that route. A subscriber must unsubscribe before it goes.
class RouteObserver : public QObject
{
    Q_OBJECT
public:
    explicit RouteObserver(QObject *parent = nullptr);

    // Adds aware to the subscribers of route; the first time it calls didPush at once.
    void subscribe(RouteAware *aware, const Route *route);
    // Removes aware from the subscribers of every route.
    void unsubscribe(RouteAware *aware);
    bool isSubscribed(const RouteAware *aware) const;

    // Called by the navigator when route is popped and previousRoute is uncovered.
    void didPop(Route *route, Route *previousRoute);

private:
    void notify(quint64 routeId, void (RouteAware::*handler)());

    std::map<quint64, QList<RouteAware *>> m_listeners; // by route id
};

} // namespace toolkit
