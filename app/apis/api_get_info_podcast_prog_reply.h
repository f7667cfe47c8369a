#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_reply.h"

#include <QList>

#include <optional>

// The replies to a podcast programme: reqSize of them, 40 when none is given.
class APIGetInfoPodcastProgReply : public API<>
{
public:
    APIGetInfoPodcastProgReply()
        : API(QStringLiteral("APIGetInfoPodcastProgReply"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int progID, std::optional<int> reqSize);
    QCoro::Task<QList<ModelReply>> getList(int progID, std::optional<int> reqSize);
};
