#include "app/routes/route_my.h"

RouteMy::RouteMy(QWidget *parent)
    : RoutePlaceholder(QStringLiteral("MY"), parent)
{
}
