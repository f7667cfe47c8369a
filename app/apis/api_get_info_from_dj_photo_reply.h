/*
 * Declares a request keyed by photo number alone, giving the raw JSON or the replies parsed from
 * it.
 */
#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_reply.h"

#include <QList>

// The replies to a "from DJ" photo.
class APIGetInfoFromDJPhotoReply : public API<>
{
public:
    APIGetInfoFromDJPhotoReply()
        : API(QStringLiteral("APIGetInfoFromDJPhotoReply"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(qint64 photoID);
    QCoro::Task<QList<ModelReply>> getList(qint64 photoID);
};
