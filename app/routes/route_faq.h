#pragma once

#include "app/routes/route_placeholder.h"

#include <optional>

class GotoManager;

// Stands in for the FAQ list until it is built. It takes the entry the pending link target
// names (id) when it is built, as the entry to show, and clears the target after its first
// frame.
class RouteFaq : public RoutePlaceholder
{
    Q_OBJECT
public:
    explicit RouteFaq(GotoManager &gotoManager, QWidget *parent = nullptr);

    std::optional<int> targetID() const { return m_targetID; }

protected:
    void afterFirstFrame() override;

private:
    GotoManager &m_goto;
    std::optional<int> m_targetID;
};
