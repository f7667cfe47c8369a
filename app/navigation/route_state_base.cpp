/*
 * Ties a screen widget to the route it sits in. Construction only queues the start, which looks up
 * the navigator, subscribes to its observer and then hands over the route's message. A later
 * change of parent repeats the lookup but not the message. The navigator and observer are held by
 * guarded pointers, so either may be deleted before the screen.
 */
#include "app/navigation/route_state_base.h"

#include "app/navigation/rozizi_navigator.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/utils/logger.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/route.h"

#include <QEvent>

RouteStateBase::RouteStateBase(QWidget *parent)
    : QWidget(parent)
{
    // Queued because a virtual call made in this constructor would not reach a derived screen's
    // override. With this as the context, the call is dropped if the screen is deleted first.
    QMetaObject::invokeMethod(
        this, [this] { start(); }, Qt::QueuedConnection);
}

RouteStateBase::~RouteStateBase()
{
    if (m_observer)
        m_observer->unsubscribe(this);
}

void RouteStateBase::start()
{
    m_started = true;
    didChangeDependencies();
    if (auto message = routeMessage())
        toolkit::fireAndForget(onReceiveRouteMessage(*message), tag());
}

void RouteStateBase::didChangeDependencies()
{
    RoziziNavigatorState *navigator = RoziziNavigator::of(this);
    toolkit::RouteObserver *observer = navigator ? navigator->routeObserver() : nullptr;
    // A screen moved under another navigator, or under none, must leave the old observer, or it
    // would go on hearing that one's routes.
    if (m_observer && m_observer != observer)
        m_observer->unsubscribe(this);
    m_navigator = navigator;
    m_observer = observer;
    if (observer)
        observer->subscribe(this, toolkit::Route::of(this));
}

bool RouteStateBase::event(QEvent *event)
{
    // Qt sends ParentChange once the new parent is set, so the lookup finds the new ancestors.
    // Parent changes before the start are left to start().
    if (event->type() == QEvent::ParentChange && m_started)
        didChangeDependencies();
    return QWidget::event(event);
}

void RouteStateBase::didPush()
{
    // The screen-view report takes the screen code and does nothing with it: only the log
    // line remains.
    Logger::debug(tag(), QStringLiteral("didPush"));
}

void RouteStateBase::didPopNext()
{
    Logger::debug(tag(), QStringLiteral("didPopNext"));
}

void RouteStateBase::didPop()
{
}

QCoro::Task<void> RouteStateBase::onReceiveRouteMessage(RouteMessage message)
{
    Q_UNUSED(message);
    co_return;
}

ScreenCode RouteStateBase::screenCode() const
{
    return ScreenCode(QString(), tag());
}

std::optional<RouteMessage> RouteStateBase::routeMessage() const
{
    const toolkit::Route *route = toolkit::Route::of(this);
    if (!route)
        return std::nullopt;
    const QVariant &arguments = route->settings().arguments;
    // Tested first because value() on another type may give a default message, which would look
    // like a real one with programID 0.
    if (arguments.metaType() != QMetaType::fromType<RouteMessage>())
        return std::nullopt;
    return arguments.value<RouteMessage>();
}

RoziziNavigatorState *RouteStateBase::subscribedNavigator() const
{
    return m_navigator.data();
}

QString RouteStateBase::tag() const
{
    return QString::fromLatin1(metaObject()->className());
}
