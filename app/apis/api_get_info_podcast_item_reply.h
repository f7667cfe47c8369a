#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_reply.h"

#include <QList>

#include <optional>

// The replies to a podcast episode: reqSize of them, 40 when none is given.
class APIGetInfoPodcastItemReply : public API<>
{
public:
    APIGetInfoPodcastItemReply()
        : API(QStringLiteral("APIGetInfoPodcastItemReply"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(qint64 itemID, std::optional<int> reqSize);
    QCoro::Task<QList<ModelReply>> getList(qint64 itemID, std::optional<int> reqSize);
};
