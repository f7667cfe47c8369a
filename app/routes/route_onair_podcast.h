#pragma once

#include "app/routes/route_placeholder.h"
#include "toolkit/app_context.h"

class GotoManager;

// Stands in for the podcast page of the on-air screen until it is built. After its first
// frame, and whenever a replay link is followed while it is shown, it completes the pending
// link target: nothing without a category; with a programme (prog) it counts a
// podcast-banner view and opens that programme's episode list, which takes the target on;
// otherwise it opens the programme list of category 0, 1 or 2 and clears the target.
class RouteOnairPodcast : public RoutePlaceholder
{
    Q_OBJECT
public:
    explicit RouteOnairPodcast(const toolkit::AppContext &context, QWidget *parent = nullptr);

protected:
    void afterFirstFrame() override;

private:
    void followTarget();

    toolkit::AppContext m_context;
    GotoManager &m_goto;
};
