#pragma once

#include "app/routes/route_placeholder.h"

#include <QCoroTask>

#include <optional>

class GotoManager;

// Stands in for the usage-tips list until it is built. After its first frame, when the
// pending link target names a tip (id), it counts a view of that tip, opens it and, once it
// is closed, clears the target.
class RouteTipsList : public RoutePlaceholder
{
    Q_OBJECT
public:
    explicit RouteTipsList(GotoManager &gotoManager, QWidget *parent = nullptr);

    std::optional<int> openedTipID() const { return m_openedTipID; }

protected:
    void afterFirstFrame() override;

private:
    QCoro::Task<void> openTip(int id);

    GotoManager &m_goto;
    std::optional<int> m_openedTipID;
};
