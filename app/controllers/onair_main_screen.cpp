/*
 * Passes the on-air screen's calls straight to the main screen's controller, or to the slide chat
 * for closing its panel.
 */
#include "app/controllers/onair_main_screen.h"

#include "app/controllers/controller_control_slide_chat.h"
#include "app/controllers/controller_route_main.h"

// The interface writes its own tab index; changing only one of the two stops the build here.
static_assert(IOnairMainScreen::kOnairTab == RouteMainController::kOnairTab);

// Only references are kept, so both controllers must outlive this object.
MainScreenForOnair::MainScreenForOnair(RouteMainController &controller, ControlSlideChatController &slideChat)
    : m_controller(controller)
    , m_slideChat(slideChat)
{
}

int MainScreenForOnair::selectedPage() const
{
    return m_controller.selectedPage();
}

void MainScreenForOnair::showPanels()
{
    m_controller.showPanels();
}

void MainScreenForOnair::hidePanels()
{
    m_controller.hidePanels();
}

void MainScreenForOnair::closeChatPanel()
{
    m_slideChat.panelClose();
}

void MainScreenForOnair::setOnClickOnair(std::function<void()> action)
{
    m_controller.setOnClickOnair(std::move(action));
}

void MainScreenForOnair::removeOnClickOnair()
{
    m_controller.removeOnClickOnair();
}
