#pragma once

#include "app/models/model_podcast_program.h"
#include "app/routes/route_podcast_lists.h"

#include <QCoroTask>
#include <QList>

// The podcast programmes the listener subscribed to. The rows are made from a copy of the
// list, which their own subscribe buttons change underneath.
class RouteMySubPodcast : public RouteListFrame
{
    Q_OBJECT
public:
    RouteMySubPodcast(const toolkit::AppContext &context, QList<ModelPodcastProgram> subscribed, QWidget *parent = nullptr);

protected:
    QCoro::Task<std::optional<QList<QWidget *>>> fetchRows() override;

private:
    QList<ModelPodcastProgram> m_subscribed;
};
