#pragma once

#include "app/models/model_podcast.h"
#include "app/routes/route_podcast_lists.h"

#include <QCoroTask>
#include <QList>

// The podcasts the listener heard last (at most 20 are kept), newest first, under a line
// that says so.
class RouteMyListenPodcast : public RouteListFrame
{
    Q_OBJECT
public:
    RouteMyListenPodcast(const toolkit::AppContext &context, QList<ModelPodcast> listened, QWidget *parent = nullptr);

protected:
    QCoro::Task<std::optional<QList<QWidget *>>> fetchRows() override;

private:
    QList<ModelPodcast> m_listened;
};
