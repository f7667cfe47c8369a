#pragma once

#include "app/managers/goto_screens.h"

class GotoManager;

// The screens in-app links open and the notice they show, for GotoManager::setScreens: the
// preferences (opened with option false), the usage tips and the customer-service centre;
// the notice is the one-button dialog.
class GotoScreenFactory : public GotoScreens
{
public:
    explicit GotoScreenFactory(GotoManager &gotoManager);

    void showNotice(QWidget *context, const QString &message) override;
    QWidget *buildPage(GotoLinkType type) override;

private:
    GotoManager &m_goto;
};
