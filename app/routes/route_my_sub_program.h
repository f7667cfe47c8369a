#pragma once

#include "app/models/model_subscribe_prog.h"
#include "app/routes/route_podcast_lists.h"

#include <QCoroTask>
#include <QList>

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
