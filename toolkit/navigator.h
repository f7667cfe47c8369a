#pragma once

#include "toolkit/navigator_key.h"
#include "toolkit/route.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace toolkit {

class RouteObserver;

// A stack of routes in a widget. The top route is what the user sees and uses; a pushed
// page slides in over the one below, a modal route is drawn over a barrier above them.
// push() completes with the route's result when that route is popped: on a later turn of
// the event loop, so that a waiter never resumes inside a pop (or a popUntil) and finds this
// navigator in the middle of its work. Results settled together complete in pop order.
// While a pushed route enters, the routes under it take no taps: a tap that pushed a page
// acts once, however quickly it is repeated.
class Navigator : public QWidget
{
    Q_OBJECT
public:
    // Makes the route for a name; nullptr when the name is unknown.
    using RouteFactory = std::function<Route *(const RouteSettings &settings)>;

    struct Options
    {
        NavigatorKey key;
        RouteFactory onGenerateRoute;
        QList<RouteObserver *> observers;
        // Built through onGenerateRoute at construction, shown at once.
        QString initialRoute = QStringLiteral("/");
    };

    explicit Navigator(Options options, QWidget *parent = nullptr);
    ~Navigator() override;

    const NavigatorKey &key() const { return m_key; }

    // Takes ownership of route and shows it on top. Completes with what it is popped with.
    QCoro::Task<QVariant> push(Route *route);
    // The route the factory makes for name, with arguments; nothing when the name is
    // unknown to the factory.
    QCoro::Task<QVariant> pushNamed(QString name, QVariant arguments = {});

    // A navigator never pops its first route.
    bool canPop() const { return m_stack.size() > 1; }
    // Pops the top route with result; false when there was nothing it may pop.
    bool pop(QVariant result = {});
    // The back action: false when the top route is the first one (the caller handles the
    // back action); otherwise true, popping the top route unless that route refuses.
    bool maybePop(QVariant result = {});
    // Pops until predicate accepts the top route (or the first route is reached).
    void popUntil(const std::function<bool(const Route &)> &predicate);
    // Takes a route off wherever it stands, without a transition, with result. The top
    // route is popped instead. False when route is not on this stack.
    bool removeRoute(Route *route, QVariant result = {});

    Route *currentRoute() const { return m_stack.isEmpty() ? nullptr : m_stack.constLast(); }
    const QList<Route *> &routes() const { return m_stack; }

    // The nearest navigator strictly above context (a navigator asking about itself gets
    // the one that holds it).
    static Navigator *of(const QWidget *context);
    // The outermost navigator above context (context itself included).
    static Navigator *rootOf(const QWidget *context);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void install(Route *route, bool animate);
    // Gives host the focus when it lies in a page of this navigator other than host's.
    void takeFocusFromTheOthers(RouteHost *host);
    void layoutRoute(Route *route);
    void finishExit(Route *route);
    void updateVisibility();
    // Shows the shield under the top-most route still entering, over all below it.
    void updateShield();
    void notifyPopped(Route *route, Route *previous);

    NavigatorKey m_key;
    RouteFactory m_factory;
    QList<QPointer<RouteObserver>> m_observers;
    QList<Route *> m_stack;
    QList<QPointer<Route>> m_exiting;
    QPointer<QWidget> m_shield;
};

} // namespace toolkit
