#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_podcast_program.h"

#include <QList>

#include <optional>

// The podcast programmes the listener subscribed to.
class APIGetInfoSubscribePodcast : public API<>
{
public:
    APIGetInfoSubscribePodcast()
        : API(QStringLiteral("APIGetInfoSubscribePodcast"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int userNo);
    QCoro::Task<QList<ModelPodcastProgram>> getList(int userNo);
    // None when the request failed (no reply, an HTTP error, an unreadable body).
    QCoro::Task<std::optional<QList<ModelPodcastProgram>>> getListIfAnswered(int userNo);
};
