#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_rozizi_return.h"

// A listener blocked from chatting on a programme objects to the block.
class APIWriteAppeal : public API<>
{
public:
    APIWriteAppeal()
        : API(QStringLiteral("APIWriteAppeal"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, QString objectionText, int pid, int userNo);
    // Throws APIRequestFailed when the call failed.
    QCoro::Task<ModelRoziziReturn> getModel(int ch, QString objectionText, int pid, int userNo);
};
