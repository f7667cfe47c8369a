#pragma once

#include "app/routes/route_placeholder.h"

// Stands in for the all-menu tab (tab 4 of the main screen) until it is built.
class RouteAllMenu : public RoutePlaceholder
{
    Q_OBJECT
public:
    explicit RouteAllMenu(QWidget *parent = nullptr);
};
