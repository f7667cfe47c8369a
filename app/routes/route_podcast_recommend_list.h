#pragma once

#include "app/controllers/controller_route_podcast_recommend_list.h"
#include "app/models/model_podcast.h"
#include "app/routes/route_podcast_lists.h"

#include <QCoroTask>
#include <QList>

// The podcasts recommended to the listener, each with its newest episode fetched again with
// the listener's marks, in the order given; those whose episode cannot be had are left out.
class RoutePodcastRecommendList : public RouteListFrame
{
    Q_OBJECT
public:
    RoutePodcastRecommendList(const toolkit::AppContext &context, QList<ModelPodcast> recommended, QWidget *parent = nullptr);

protected:
    QCoro::Task<std::optional<QList<QWidget *>>> fetchRows() override;

private:
    RoutePodcastRecommendListController m_controller;
};
