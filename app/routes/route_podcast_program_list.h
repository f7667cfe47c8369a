#pragma once

#include "app/controllers/controller_route_podcast_program_list.h"
#include "app/routes/route_podcast_lists.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// The podcast programmes of one category, each with its subscribe button; every row carries
// the screen's category.
class RoutePodcastProgramList : public RouteListFrame
{
    Q_OBJECT
public:
    RoutePodcastProgramList(const toolkit::AppContext &context, QString title, int category, QWidget *parent = nullptr);

    int category() const { return m_controller.category(); }

protected:
    QCoro::Task<std::optional<QList<QWidget *>>> fetchRows() override;

private:
    RoutePodcastProgramListController m_controller;
};
