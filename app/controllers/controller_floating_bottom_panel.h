#pragma once

#include "toolkit/change_notifier.h"

// Stand-in until the floating bottom panel is built: only what the main screen asks of
// the panel's controller. The panel floats on the on-air tab and docks on the others
// (toFloating / toDock, no animation), and can be slid away as a whole (panelShowing).
// floatingBottomPanelSize is the height the real panel settles at: 290 floating with its
// advertisement strip and chat slot open, 100 docked.
class FloatingBottomPanelController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr double kFloatingSize = 290.0;
    static constexpr double kDockedSize = 100.0;

    using ChangeNotifier::ChangeNotifier;

    // Docks the panel; already docked only logs "already in program home" as a warning.
    void toDock();
    // Floats the panel again (also when it was not docked).
    void toFloating();
    bool isDocked() const { return m_docked; }
    bool isFloating() const { return !m_docked; }
    bool dockRequested() const { return m_docked; }

    bool panelShowing() const { return m_panelShowing; }
    void showingPanel();
    void hidePanel();

    double floatingBottomPanelSize() const { return m_docked ? kDockedSize : kFloatingSize; }

private:
    bool m_docked = false;
    bool m_panelShowing = true;
};
