/*
 * Answers a link type with a new page, built with the services kept at construction, and shows a
 * notice as a dialog.
 */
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

GotoScreenFactory::GotoScreenFactory(GotoManager &gotoManager, toolkit::AppContext context)
    : m_goto(gotoManager)
    , m_context(std::move(context))
{
}

void GotoScreenFactory::showNotice(QWidget *context, const QString &message)
{
    // Not awaited: showNotice returns without the dialog's answer.
    toolkit::fireAndForget(showOnebuttonDialog(context, message), QString::fromLatin1(kTag));
}

QWidget *GotoScreenFactory::buildPage(GotoLinkType type)
{
    switch (type) {
    case GotoLinkType::settingsLink:
        return new RoutePreferences(m_context);
    case GotoLinkType::tipsLink:
        return new RouteTipsList(m_context);
    case GotoLinkType::faqLink:
        return new RouteCSCenter(m_context);
    // Other link types have no screen here, so the caller must check for nullptr before using the
    // page.
    default:
        return nullptr;
    }
}
