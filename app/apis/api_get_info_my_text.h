#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_my_text.h"

#include <optional>

// The "to DJ" texts the listener wrote, for the my page.
class APIGetInfoMyText : public API<>
{
public:
    APIGetInfoMyText()
        : API(QStringLiteral("APIGetInfoMyText"))
    {
    }

    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int userNo);
    QCoro::Task<QList<ModelMyText>> getList(int userNo);
    // None when the request failed (no reply, an HTTP error, an unreadable body).
    QCoro::Task<std::optional<QList<ModelMyText>>> getListIfAnswered(int userNo);
};
