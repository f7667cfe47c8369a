#include "app/routes/route_preferences.h"

#include "app/managers/manager_goto.h"

RoutePreferences::RoutePreferences(bool option, GotoManager &gotoManager, QWidget *parent)
    : RoutePlaceholder(QStringLiteral("환경설정"), parent)
    , m_option(option)
    , m_goto(gotoManager)
{
}

void RoutePreferences::afterFirstFrame()
{
    m_goto.clear();
}
