#pragma once

#include "app/routes/route_placeholder.h"

class GotoManager;

// Stands in for the customer-service centre until it is built. After its first frame, when
// the pending link target's screen is "faq", it opens the FAQ list, and clears the target
// when it names no entry (id).
class RouteCSCenter : public RoutePlaceholder
{
    Q_OBJECT
public:
    explicit RouteCSCenter(GotoManager &gotoManager, QWidget *parent = nullptr);

protected:
    void afterFirstFrame() override;

private:
    GotoManager &m_goto;
};
