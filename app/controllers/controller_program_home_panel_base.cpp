/*
 * Reacts to tab changes of a programme home by attaching or detaching one board's nested
 * navigator. checkTabIsPrimary compares the home's tab with the board's own and calls onActive or
 * onDeactive, and both need a context and a navigator key before they do anything.
 */
#include "app/controllers/controller_program_home_panel_base.h"

#include "app/controllers/controller_route_program_home.h"
#include "app/managers/manager_navigator.h"
#include "app/navigation/rozizi_navigator.h"
#include "toolkit/navigator.h"

// Without a home nothing is connected, the tab index stays -1 and checkTabIsPrimary returns at
// once.
ProgramHomePanelBaseContoller::ProgramHomePanelBaseContoller(QObject *parent)
    : ChangeNotifier(parent)
{
}

ProgramHomePanelBaseContoller::ProgramHomePanelBaseContoller(RouteProgramHomeController *home, int tabIndex, QObject *parent)
    : ChangeNotifier(parent)
    , m_home(home)
    , m_tabIndex(tabIndex)
{
    if (home)
        connect(home, &RouteProgramHomeController::tabChanged, this, &ProgramHomePanelBaseContoller::checkTabIsPrimary);
}

void ProgramHomePanelBaseContoller::checkTabIsPrimary()
{
    if (!m_home)
        return;
    if (m_home->tabIndex() == m_tabIndex)
        onActive();
    else
        onDeactive();
    m_home->hideContols();
}

std::optional<toolkit::NavigatorKey> ProgramHomePanelBaseContoller::navigatorKey()
{
    // Looked up on demand: each call searches again until a key is found, then that key is kept,
    // also after a later setContext.
    if (!m_navigatorKey && m_context)
        m_navigatorKey = RoziziNavigator::findNavigetorKey(m_context);
    return m_navigatorKey;
}

void ProgramHomePanelBaseContoller::onActive()
{
    const auto key = navigatorKey();
    if (!key || !m_context)
        return;
    if (NavigatorManager *manager = NavigatorManager::of(m_context))
        manager->navigatorAttach(*key);
}

void ProgramHomePanelBaseContoller::onDeactive()
{
    const auto key = navigatorKey();
    if (!key || !m_context)
        return;
    // The pages above "/" are popped while the navigator is still attached. With no current
    // navigator the pop is skipped, but the detach below still runs.
    if (toolkit::Navigator *navigator = key->currentNavigator())
        navigator->popUntil([](const toolkit::Route &route) { return route.settings().name == QLatin1String("/"); });
    if (NavigatorManager *manager = NavigatorManager::of(m_context))
        manager->navigatorDetach(*key);
}
