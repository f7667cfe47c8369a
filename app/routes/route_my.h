#pragma once

#include "app/routes/route_placeholder.h"

// Stands in for my page (tab 3 of the main screen) until it is built.
class RouteMy : public RoutePlaceholder
{
    Q_OBJECT
public:
    explicit RouteMy(QWidget *parent = nullptr);
};
