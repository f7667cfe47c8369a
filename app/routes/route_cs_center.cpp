#include "app/routes/route_cs_center.h"

#include "app/managers/manager_goto.h"
#include "app/routes/route_faq.h"
#include "app/routes/rozizi_navigator.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/page_route.h"

RouteCSCenter::RouteCSCenter(GotoManager &gotoManager, QWidget *parent)
    : RoutePlaceholder(QStringLiteral("고객센터"), parent)
    , m_goto(gotoManager)
{
}

void RouteCSCenter::afterFirstFrame()
{
    if (m_goto.screen() != QLatin1String("faq"))
        return;
    GotoManager *gotoManager = &m_goto;
    auto *route = new toolkit::PageRoute([gotoManager] { return new RouteFaq(*gotoManager); });
    toolkit::fireAndForget(RoziziNavigator::push(this, route), tag());
    if (!m_goto.id())
        m_goto.clear();
}
