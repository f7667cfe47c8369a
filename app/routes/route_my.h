#pragma once

#include "app/routes/route_placeholder.h"
#include "toolkit/app_context.h"

// Stands in for my page (tab 3 of the main screen) until it is built; it already opens the
// attendance record and the subscribed podcasts and programmes.
class RouteMy : public RoutePlaceholder
{
    Q_OBJECT
public:
    explicit RouteMy(const toolkit::AppContext &context, QWidget *parent = nullptr);

private:
    toolkit::AppContext m_context;
};
