#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_vav_event.h"

// Every published event, performance and notice. The address is requested as it is. A failed
// call fails the operation (APIRequestFailed).
class APIGetInfoVAVEventList : public API<>
{
public:
    APIGetInfoVAVEventList()
        : API(QStringLiteral("APIGetInfoVAVEventList"))
    {
    }

    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData();
    QCoro::Task<QList<ModelVavEvent>> getList();
};
