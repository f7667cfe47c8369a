#pragma once

#include "app/routes/app_route_generator.h"

#include <QWidget>

// The root of the application's widget tree: the lifecycle watch around the root page.
// Until the root navigator exists, the root page is the page of the initial route.
class MainWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MainWidget(QWidget *parent = nullptr);

private:
    AppRouteGenerator m_routes;
};
