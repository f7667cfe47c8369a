#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_podcast_program.h"

#include <QList>

// The five leading podcast programmes of a category, each with the category it was read with.
class APIGetInfoPodcastProgramTop5 : public API<>
{
public:
    APIGetInfoPodcastProgramTop5()
        : API(QStringLiteral("APIGetInfoPodcastProgramTop5"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int category);
    QCoro::Task<QList<ModelPodcastProgram>> getList(int category);
};
