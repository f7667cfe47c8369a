#include "app/controllers/controller_floating_bottom_panel.h"

#include "app/utils/logger.h"

void FloatingBottomPanelController::toDock()
{
    if (m_docked) {
        Logger::warning("FloatingBottomPanelController", QStringLiteral("already in program home"));
        return;
    }
    m_docked = true;
    notifyListeners();
}

void FloatingBottomPanelController::toFloating()
{
    m_docked = false;
    notifyListeners();
}

void FloatingBottomPanelController::showingPanel()
{
    m_panelShowing = true;
    notifyListeners();
}

void FloatingBottomPanelController::hidePanel()
{
    m_panelShowing = false;
    notifyListeners();
}
