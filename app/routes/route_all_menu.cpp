#include "app/routes/route_all_menu.h"

RouteAllMenu::RouteAllMenu(QWidget *parent)
    : RoutePlaceholder(QStringLiteral("전체"), parent)
{
}
