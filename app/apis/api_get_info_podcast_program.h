#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_podcast_program.h"

#include <QList>

// The podcast programmes of a category.
class APIGetInfoPodcastProgram : public API<>
{
public:
    APIGetInfoPodcastProgram()
        : API(QStringLiteral("APIGetInfoPodcastProgram"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int category);
    // Every programme carries the category asked for. Throws APIRequestFailed when the call
    // failed and JsonTypeError when the reply has no "Podcast_Program" list.
    QCoro::Task<QList<ModelPodcastProgram>> getList(int category);
};
