#pragma once

#include "app/models/model_my_attend.h"
#include "app/models/model_subscribe_prog.h"
#include "app/routes/route_podcast_lists.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;

// One programme of the attendance record: its picture, its name and how often the listener
// attended ("12회"); a tap opens the programme's home.
class TileMyAttend : public QWidget
{
    Q_OBJECT
public:
    TileMyAttend(const toolkit::AppContext &context, ModelMyAttend attend, QWidget *parent = nullptr);

    const ModelMyAttend &attend() const { return m_attend; }
    QLabel *countLabel() const { return m_count; }

    // Opens the home of the row's programme; nothing when its "pid" is not a decimal number.
    QCoro::Task<void> open();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    toolkit::AppContext m_context;
    ModelMyAttend m_attend;
    QLabel *m_count;
};

// The listener's attendance record, one row per programme in the server's order, fetched
// again each time the screen shows (so also when a programme home opened from it closes).
class RouteMyAttend : public RouteListFrame
{
    Q_OBJECT
public:
    explicit RouteMyAttend(const toolkit::AppContext &context, QWidget *parent = nullptr);

protected:
    QCoro::Task<std::optional<QList<QWidget *>>> fetchRows() override;
};

// The radio programmes the listener subscribed to. The rows are made from a copy of the list,
// which their own subscribe buttons change underneath; each time the screen shows, a row's
// button shows whether the programme is still subscribed.
class RouteMySubProgram : public RouteListFrame
{
    Q_OBJECT
public:
    RouteMySubProgram(const toolkit::AppContext &context, QList<ModelSubscribeProg> subscribed, QWidget *parent = nullptr);

protected:
    QCoro::Task<std::optional<QList<QWidget *>>> fetchRows() override;

private:
    QList<ModelSubscribeProg> m_subscribed;
};
