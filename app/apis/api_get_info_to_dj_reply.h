/*
 * Declares a two-step request: getData gives the raw reply, and getList builds on it to give
 * parsed models.
 */
#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_reply.h"

#include <QList>

// The replies to a "to DJ" text.
class APIGetInfoToDJReply : public API<>
{
public:
    APIGetInfoToDJReply()
        : API(QStringLiteral("APIGetInfoToDJReply"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(qint64 textID);
    // Empty when the call failed, too.
    QCoro::Task<QList<ModelReply>> getList(qint64 textID);
};
