#pragma once

#include "app/models/model_podcast_program.h"

#include <QCoroTask>
#include <QList>

// The full programme list of one podcast category.
class RoutePodcastProgramListController
{
public:
    explicit RoutePodcastProgramListController(int category);

    int category() const { return m_category; }
    // The category's programmes, each marked as of the category shown, whatever its record
    // says (subscriptions from the list go under it). Throws when the call failed.
    QCoro::Task<QList<ModelPodcastProgram>> programs() const;

private:
    int m_category;
};
