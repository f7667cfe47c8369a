#pragma once

#include "app/navigation/goto_screens.h"
#include "toolkit/app_context.h"

class GotoManager;

// The screens in-app links open and the notice they show, for GotoManager::setScreens: the
// preferences, the usage tips and the customer-service centre, built with the services of
// context; the notice is the one-button dialog.
class GotoScreenFactory : public GotoScreens
{
public:
    GotoScreenFactory(GotoManager &gotoManager, toolkit::AppContext context);

    void showNotice(QWidget *context, const QString &message) override;
    QWidget *buildPage(GotoLinkType type) override;

private:
    GotoManager &m_goto;
    toolkit::AppContext m_context;
};
