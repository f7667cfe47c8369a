#pragma once

#include "app/models/model_goto_link_type.h"

#include <QString>

class QWidget;

// The screens an in-app link opens and the notice it shows, made by the screen layer so
// that GotoManager stays below it. Installed once with GotoManager::setScreens.
class GotoScreens
{
public:
    virtual ~GotoScreens() = default;

    // Shows the one-button notice on the application's root navigator, not waited for.
    virtual void showNotice(QWidget *context, const QString &message) = 0;
    // The page a link of this type opens in the main screen's navigator: the preferences
    // for settingsLink, the usage tips for tipsLink, the customer-service centre for
    // faqLink; nullptr for every other type.
    virtual QWidget *buildPage(GotoLinkType type) = 0;
};
