#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_blocked_user.h"

#include <optional>

// The listeners whom the listener has hidden.
class APIGetInfoMyHideUser : public API<>
{
public:
    APIGetInfoMyHideUser()
        : API(QStringLiteral("APIGetInfoMyHideUser"))
    {
    }

    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int userNo);
    QCoro::Task<QList<ModelBlockedUser>> getList(int userNo);
    // The same list, or nothing when the call failed.
    QCoro::Task<std::optional<QList<ModelBlockedUser>>> getListIfAnswered(int userNo);
};
