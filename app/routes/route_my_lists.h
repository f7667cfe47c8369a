#pragma once

#include "app/models/model_my_attend.h"
#include "app/routes/route_podcast_lists.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>

class RouteMyAttendController;

// The listener's attendance record, one row per programme in the server's order, fetched
// again each time the screen shows (so also when a programme home opened from it closes).
class RouteMyAttend : public RouteListFrame
{
    Q_OBJECT
public:
    explicit RouteMyAttend(const toolkit::AppContext &context, QWidget *parent = nullptr);
    ~RouteMyAttend() override;

protected:
    QCoro::Task<std::optional<QList<QWidget *>>> fetchRows() override;

private:
    std::unique_ptr<RouteMyAttendController> m_controller;
};
