#include "app/routes/goto_screen_factory.h"

#include "app/managers/manager_goto.h"
#include "app/routes/route_cs_center.h"
#include "app/routes/route_preferences.h"
#include "app/routes/route_tips_list.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "toolkit/app_context.h"
#include "toolkit/fire_and_forget.h"

namespace {
constexpr auto kTag = "GotoManager";
}

GotoScreenFactory::GotoScreenFactory(GotoManager &gotoManager)
    : m_goto(gotoManager)
{
}

void GotoScreenFactory::showNotice(QWidget *context, const QString &message)
{
    toolkit::fireAndForget(showOnebuttonDialog(context, message), QString::fromLatin1(kTag));
}

QWidget *GotoScreenFactory::buildPage(GotoLinkType type)
{
    switch (type) {
    case GotoLinkType::settingsLink:
        return new RoutePreferences(false, m_goto);
    case GotoLinkType::tipsLink:
        return new RouteTipsList(m_goto);
    case GotoLinkType::faqLink:
        return new RouteCSCenter(toolkit::AppContext().provide(&m_goto));
    default:
        return nullptr;
    }
}
