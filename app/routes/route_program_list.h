#pragma once

#include "app/routes/route_placeholder.h"

// Stands in for the programme schedule (tab 1 of the main screen) until it is built.
class RouteProgramList : public RoutePlaceholder
{
    Q_OBJECT
public:
    explicit RouteProgramList(QWidget *parent = nullptr);
};
