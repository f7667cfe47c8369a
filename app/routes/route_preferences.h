#pragma once

#include "app/routes/route_placeholder.h"

class GotoManager;

// Stands in for the preferences screen until it is built. After its first frame it clears
// the pending link target.
class RoutePreferences : public RoutePlaceholder
{
    Q_OBJECT
public:
    // Links and the all-menu both pass false for option; nothing depends on it yet.
    RoutePreferences(bool option, GotoManager &gotoManager, QWidget *parent = nullptr);

    bool option() const { return m_option; }

protected:
    void afterFirstFrame() override;

private:
    bool m_option;
    GotoManager &m_goto;
};
