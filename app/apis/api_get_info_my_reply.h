#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_my_reply.h"

#include <optional>

// The replies the listener wrote, for the my page.
class APIGetInfoMyReply : public API<>
{
public:
    APIGetInfoMyReply()
        : API(QStringLiteral("APIGetInfoMyReply"))
    {
    }

    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int userNo);
    QCoro::Task<QList<ModelMyReply>> getList(int userNo);
    // None when the request failed (no reply, an HTTP error, an unreadable body).
    QCoro::Task<std::optional<QList<ModelMyReply>>> getListIfAnswered(int userNo);
};
