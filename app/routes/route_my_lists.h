#pragma once

#include "app/controllers/controller_program_home_opener.h"
#include "app/models/model_my_attend.h"
#include "app/routes/route_podcast_lists.h"

#include <QCoroTask>
#include <QWidget>

class MyDataManager;

// The listener's attendance record (the member's data's model), one row per programme in the
// server's order, fetched again each time the screen shows (so also when a programme home
// opened from it closes).
class RouteMyAttend : public RouteListFrame
{
    Q_OBJECT
public:
    explicit RouteMyAttend(const toolkit::AppContext &context, QWidget *parent = nullptr);
    ~RouteMyAttend() override;

protected:
    QCoro::Task<std::optional<QList<QWidget *>>> fetchRows() override;

private:
    MyDataManager &m_myData;
    // Opens the homes its rows ask for.
    ProgramHomeOpenerController m_programHomes;
};
