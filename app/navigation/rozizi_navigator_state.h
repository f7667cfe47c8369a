#pragma once

#include "app/navigation/route_state_base.h"
#include "app/navigation/rozizi_navigator.h"
#include "toolkit/navigator_key.h"

#include <QPointer>

namespace toolkit {
class Navigator;
class Route;
class RouteObserver;
struct RouteSettings;
} // namespace toolkit

// A nested navigator in the widget tree. It attaches its key to the navigator manager after
// its first frame and detaches it when the route holding it is popped. Pages inside it hear
// their route events through its route observer. Its routes slide in over 300 ms; a name it
// does not know shows RouteWrongPage.
class RoziziNavigatorState : public RouteStateBase
{
    Q_OBJECT
public:
    static constexpr int kTransitionMs = 300;

    explicit RoziziNavigatorState(RoziziNavigator widget, QWidget *parent = nullptr);

    const toolkit::NavigatorKey &navigatorKey() const { return m_navigatorKey; }
    toolkit::RouteObserver *routeObserver() const { return m_routeObserver; }
    toolkit::Navigator *navigator() const;

    // The route holding this navigator was popped: it leaves the attach table.
    void didPop() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    toolkit::Route *generateRoute(const toolkit::RouteSettings &settings) const;

    RoziziNavigator m_widget;
    toolkit::NavigatorKey m_navigatorKey;
    toolkit::RouteObserver *m_routeObserver;
    QPointer<toolkit::Navigator> m_navigator;
};
