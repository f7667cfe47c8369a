#include "toolkit/navigator.h"

#include "toolkit/log_sink.h"
#include "toolkit/route_observer.h"
#include "toolkit/second_press_guard.h"

#include <QMouseEvent>
#include <QResizeEvent>

namespace toolkit {

namespace {

constexpr auto kTag = "Navigator";

QCoro::Task<QVariant> nothing()
{
    co_return QVariant();
}

// Lies over the routes under one that is still entering and takes the taps meant for them:
// the second click of a double click that pushed a page must not act on the page it leaves.
class EntranceShield final : public QWidget
{
public:
    explicit EntranceShield(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("navigatorEntranceShield"));
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
};

} // namespace

Navigator::Navigator(Options options, QWidget *parent)
    : QWidget(parent)
    , m_key(options.key.isNull() ? NavigatorKey::create() : std::move(options.key))
    , m_factory(std::move(options.onGenerateRoute))
{
    for (RouteObserver *observer : options.observers)
        m_observers.append(observer);
    m_key.bind(this);
    SecondPressGuard::install();
    m_shield = new EntranceShield(this);
    if (!m_factory)
        return;
    if (Route *route = m_factory(RouteSettings{options.initialRoute, {}}))
        install(route, false);
    else
        log(LogLevel::Warning, kTag, QStringLiteral("no route for the initial name ") + options.initialRoute);
}

Navigator::~Navigator()
{
    m_key.unbind(this);
    // Take the routes down while this navigator is still whole: what their widgets do as
    // they go must not find a half-destroyed navigator.
    QList<Route *> all = m_stack;
    for (const QPointer<Route> &route : std::as_const(m_exiting)) {
        if (route && !all.contains(route.data()))
            all.append(route.data());
    }
    m_stack.clear();
    m_exiting.clear();
    for (Route *route : all) {
        route->m_active = false;
        route->m_transition.stop();
        delete route->m_host.data();
    }
    qDeleteAll(all);
}

QCoro::Task<QVariant> Navigator::push(Route *route)
{
    if (!route)
        return nothing();
    if (route->m_navigator || route->m_active || route->isPopped()) {
        log(LogLevel::Error, kTag, QStringLiteral("a route can be pushed only once"));
        return nothing();
    }
    QCoro::Task<QVariant> result = route->result();
    install(route, true);
    return result;
}

QCoro::Task<QVariant> Navigator::pushNamed(QString name, QVariant arguments)
{
    Route *route = m_factory ? m_factory(RouteSettings{name, std::move(arguments)}) : nullptr;
    if (!route) {
        log(LogLevel::Warning, kTag, QStringLiteral("no route named ") + name);
        return nothing();
    }
    return push(route);
}

void Navigator::install(Route *route, bool animate)
{
    route->setParent(this);
    route->m_navigator = this;
    auto *host = new RouteHost(route, this);
    route->m_host = host;
    route->build(host);
    m_stack.append(route);
    route->m_active = true;
    host->show();
    host->raise();
    if (route->popsOnEscape())
        host->setFocus(Qt::OtherFocusReason);
    else
        takeFocusFromTheOthers(host);

    QPointer<Route> guard(route);
    auto apply = [this, guard](double) {
        if (guard)
            layoutRoute(guard.data());
    };
    auto shown = [this, guard] {
        if (!guard)
            return;
        const bool entering = guard->m_active;
        if (entering) {
            guard->m_entered = true;
            guard->didShow(guard->host());
        }
        updateShield();
        updateVisibility();
        if (entering && guard)
            Q_EMIT guard->entered();
    };
    if (animate && route->transitionDuration() > 0) {
        route->m_transition.set(0.0, apply);
        route->m_transition.run(1.0, route->transitionDuration(), apply, shown);
        updateShield();
    } else {
        route->m_transition.set(1.0, apply);
        shown();
    }
    updateVisibility();
}

bool Navigator::pop(QVariant result)
{
    if (!canPop())
        return false;
    Route *route = m_stack.takeLast();
    route->m_active = false;
    // Settled now, resumed later: the waiters run after this pop has finished.
    route->complete(result);
    Route *previous = currentRoute();
    m_exiting.append(route);
    // A page on its way out takes no more clicks: they go to what it uncovers.
    if (RouteHost *host = route->host())
        host->setAttribute(Qt::WA_TransparentForMouseEvents);
    updateShield();
    updateVisibility();

    QPointer<Route> guard(route);
    route->m_transition.run(
        0.0, route->reverseTransitionDuration(),
        [this, guard](double) {
            if (guard)
                layoutRoute(guard.data());
        },
        [this, guard] {
            if (guard)
                finishExit(guard.data());
        });
    if (previous && previous->popsOnEscape() && previous->host())
        previous->host()->setFocus(Qt::OtherFocusReason);
    else if (previous && previous->host())
        takeFocusFromTheOthers(previous->host());
    // Last: an observer may act on this navigator.
    notifyPopped(route, previous);
    return true;
}

bool Navigator::maybePop(QVariant result)
{
    Route *top = currentRoute();
    if (!top || m_stack.size() <= 1)
        return false;
    if (!top->willPop())
        return true;
    return pop(std::move(result));
}

void Navigator::popUntil(const std::function<bool(const Route &)> &predicate)
{
    // The popped routes' waiters resume only afterwards, but an observer told of a pop may
    // close the area holding this navigator.
    const QPointer<Navigator> self(this);
    while (self && canPop() && !predicate(*currentRoute()))
        pop();
}

bool Navigator::removeRoute(Route *route, QVariant result)
{
    const qsizetype index = m_stack.indexOf(route);
    if (index < 0)
        return false;
    if (route == currentRoute())
        return pop(std::move(result));
    m_stack.removeAt(index);
    route->m_active = false;
    route->complete(result);
    route->m_transition.stop();
    if (RouteHost *host = route->host()) {
        host->hide();
        host->deleteLater();
    }
    route->deleteLater();
    updateShield();
    updateVisibility();
    return true;
}

Navigator *Navigator::of(const QWidget *context)
{
    for (const QWidget *widget = context ? context->parentWidget() : nullptr; widget; widget = widget->parentWidget()) {
        if (auto *navigator = qobject_cast<const Navigator *>(widget))
            return const_cast<Navigator *>(navigator);
    }
    return nullptr;
}

Navigator *Navigator::rootOf(const QWidget *context)
{
    const Navigator *root = nullptr;
    for (const QWidget *widget = context; widget; widget = widget->parentWidget()) {
        if (auto *navigator = qobject_cast<const Navigator *>(widget))
            root = navigator;
    }
    return const_cast<Navigator *>(root);
}

void Navigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_shield)
        m_shield->setGeometry(rect());
    for (Route *route : std::as_const(m_stack))
        layoutRoute(route);
    for (const QPointer<Route> &route : std::as_const(m_exiting)) {
        if (route)
            layoutRoute(route.data());
    }
}

void Navigator::layoutRoute(Route *route)
{
    if (RouteHost *host = route->host())
        route->layout(host, rect(), route->m_transition.value());
}

void Navigator::takeFocusFromTheOthers(RouteHost *host)
{
    // The focus in a page that goes out of sight would move on by itself, once that page
    // hides, to the next control of the window (a button of the page shown, say), which would
    // then take the Space and Enter keys the listener never aimed at it. The page shown takes
    // it instead; a focus it took itself, or one outside this navigator, stays.
    const QWidget *focused = window()->focusWidget();
    if (focused && isAncestorOf(focused) && !host->isAncestorOf(focused))
        host->setFocus(Qt::OtherFocusReason);
}

void Navigator::finishExit(Route *route)
{
    m_exiting.removeAll(route);
    if (RouteHost *host = route->host()) {
        host->hide();
        host->deleteLater();
    }
    route->deleteLater();
    updateVisibility();
}

void Navigator::updateShield()
{
    QWidget *shield = m_shield.data();
    if (!shield)
        return;
    for (qsizetype i = m_stack.size() - 1; i > 0; --i) {
        const Route *route = m_stack.at(i);
        if (!route->m_entered && route->m_transition.isRunning() && route->host()) {
            shield->setGeometry(rect());
            shield->show();
            shield->stackUnder(route->host());
            return;
        }
    }
    shield->hide();
}

void Navigator::updateVisibility()
{
    // What lies under the top-most opaque route that stands in place is hidden.
    qsizetype cover = 0;
    for (qsizetype i = m_stack.size() - 1; i >= 0; --i) {
        const Route *route = m_stack.at(i);
        if (route->opaque() && !route->m_transition.isRunning() && route->m_transition.value() >= 1.0) {
            cover = i;
            break;
        }
    }
    for (qsizetype i = 0; i < m_stack.size(); ++i) {
        if (RouteHost *host = m_stack.at(i)->host())
            host->setVisible(i >= cover);
    }
}

void Navigator::notifyPopped(Route *route, Route *previous)
{
    const QPointer<Navigator> self(this);
    const QPointer<Route> popped(route);
    const QPointer<Route> uncovered(previous);
    const QList<QPointer<RouteObserver>> observers = m_observers;
    for (const QPointer<RouteObserver> &observer : observers) {
        if (!self || !popped)
            return; // an observer before closed the area holding this navigator
        if (observer)
            observer->didPop(popped.data(), uncovered.data());
    }
}

} // namespace toolkit
