#pragma once

#include "app/routes/route_placeholder.h"

#include <optional>

class GotoManager;

// Stands in for the events tab (tab 0 of the main screen) until it is built. After its
// first frame, and whenever a link to the events tab is followed while it is shown, it
// opens the event the pending target's id names (when there is one) and clears the target.
class RouteEvent : public RoutePlaceholder
{
    Q_OBJECT
public:
    explicit RouteEvent(GotoManager &gotoManager, QWidget *parent = nullptr);

    // The event last opened from a link.
    std::optional<int> openedEventID() const { return m_openedEventID; }

protected:
    void afterFirstFrame() override;

private:
    void followTarget();

    GotoManager &m_goto;
    std::optional<int> m_openedEventID;
};
