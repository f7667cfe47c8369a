#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_vav_event_reply.h"

// One page of the replies under an event; pages are numbered from 1.
class APIGetInfoVAVEventReplyList : public API<>
{
public:
    APIGetInfoVAVEventReplyList()
        : API(QStringLiteral("APIGetInfoVAVEventReplyList"))
    {
    }

    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(qint64 eventID, int page);
    QCoro::Task<QList<ModelVavEventReply>> getList(qint64 eventID, int page);
};
