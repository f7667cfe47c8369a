/*
 * Hosts a toolkit navigator inside a widget and keeps it at the widget's size. The constructor
 * gives it the key, the observer and generateRoute, then queues the attach; didPop detaches the
 * same key. Pages are built from m_widget, a copy of the configuration, so the RoziziNavigator
 * that built this state need not outlive it.
 */
#include "app/navigation/rozizi_navigator_state.h"

#include "app/managers/manager_navigator.h"
#include "app/navigation/route_wrong_page.h"
#include "app/utils/logger.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"
#include "toolkit/route_observer.h"

#include <QResizeEvent>

namespace {

// The log text of a route. A RouteMessage is unpacked by its own toString, other values go through
// QVariant's. A route "/a" without arguments reads RouteSettings("/a", null).
QString describe(const toolkit::RouteSettings &settings)
{
    QString argument;
    if (settings.arguments.metaType() == QMetaType::fromType<RouteMessage>())
        argument = settings.arguments.value<RouteMessage>().toString();
    else if (settings.arguments.isValid())
        argument = settings.arguments.toString();
    else
        argument = QStringLiteral("null");
    return QStringLiteral("RouteSettings(\"") + settings.name + QStringLiteral("\", ") + argument + QLatin1Char(')');
}

} // namespace

RoziziNavigatorState::RoziziNavigatorState(RoziziNavigator widget, QWidget *parent)
    : RouteStateBase(parent)
    , m_widget(std::move(widget))
    , m_navigatorKey(toolkit::NavigatorKey::create(QStringLiteral("RoziziNavigator")))
    , m_routeObserver(new toolkit::RouteObserver(this))
{
    toolkit::Navigator::Options options;
    options.key = m_navigatorKey;
    options.observers = {m_routeObserver};
    options.onGenerateRoute = [this](const toolkit::RouteSettings &settings) { return generateRoute(settings); };
    m_navigator = new toolkit::Navigator(options, this);
    // Gives the first size; later ones arrive through resizeEvent.
    m_navigator->setGeometry(rect());

    // After the first frame: by then the page that built this navigator is in place.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The manager is looked up from this widget, so the widget must have its place in the
            // tree by now. The call is queued on this object and is dropped if the object is
            // destroyed first.
            if (NavigatorManager *manager = NavigatorManager::of(this))
                manager->navigatorAttach(m_navigatorKey);
            else
                Logger::warning(tag(), QStringLiteral("no navigator manager above: ") + m_navigatorKey.toString() + QStringLiteral(" not attached"));
        },
        Qt::QueuedConnection);
}

toolkit::Navigator *RoziziNavigatorState::navigator() const
{
    // Null once the toolkit navigator has been destroyed, which is why resizeEvent tests it too.
    return m_navigator.data();
}

void RoziziNavigatorState::didPop()
{
    if (NavigatorManager *manager = NavigatorManager::of(this))
        manager->navigatorDetach(m_navigatorKey);
}

void RoziziNavigatorState::resizeEvent(QResizeEvent *event)
{
    RouteStateBase::resizeEvent(event);
    if (m_navigator)
        m_navigator->setGeometry(rect());
}

toolkit::Route *RoziziNavigatorState::generateRoute(const toolkit::RouteSettings &settings) const
{
    Logger::critical(tag(), describe(settings));
    toolkit::PageRoute::PageBuilder builder;
    // An empty name counts as "/", and both give child, so an entry for "/" in routes is not used.
    // Another name missing from routes gets the wrong-page builder as the map's default.
    if (!settings.name.isEmpty() && settings.name != QLatin1String("/"))
        builder = m_widget.routes.value(settings.name, [] { return static_cast<QWidget *>(new RouteWrongPage); });
    else
        builder = m_widget.child;
    return new toolkit::PageRoute(builder, settings, kTransitionMs, kTransitionMs);
}
