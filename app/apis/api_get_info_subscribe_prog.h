#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_subscribe_prog.h"

#include <optional>

// The radio programmes the listener subscribed to.
class APIGetInfoSubscribeProg : public API<>
{
public:
    APIGetInfoSubscribeProg()
        : API(QStringLiteral("APIGetInfoSubscribeProg"))
    {
    }

    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int userNo);
    QCoro::Task<QList<ModelSubscribeProg>> getList(int userNo);
    // None when the request failed (no reply, an HTTP error, an unreadable body).
    QCoro::Task<std::optional<QList<ModelSubscribeProg>>> getListIfAnswered(int userNo);
};
