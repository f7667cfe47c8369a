#pragma once

#include "app/routes/app_route_generator.h"
#include "toolkit/navigator.h"

#include <QPointer>
#include <QWidget>

class NavigatorManager;

// The root of the application's widget tree: the lifecycle watch around the navigator
// manager, which holds the services of the run (their screen-side parts installed here) and
// the page area: the window-state watch around the application's root navigator ("/splash"
// first, then "/main"; dialogs are drawn on it). Pages are built with the services and take
// the theme's channel colour.
class MainWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MainWidget(AppRouteGenerator routes = AppRouteGenerator(), QWidget *parent = nullptr);

    // The application's own pages: the start-up screen and the main page.
    static AppRouteGenerator applicationRoutes();
    // The window itself is transparent; the page area is not: a page that paints no
    // background of its own gets the page area's colour. Answers page.
    static QWidget *onPageBackground(QWidget *page);

    NavigatorManager *navigatorManager() const { return m_manager; }
    toolkit::Navigator *rootNavigator() const { return m_rootNavigator; }

private:
    AppRouteGenerator m_routes;
    NavigatorManager *m_manager;
    QPointer<toolkit::Navigator> m_rootNavigator;
};
