#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_blocked_user.h"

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
};
