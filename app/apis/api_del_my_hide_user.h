#pragma once

#include "app/apis/api_base.h"

// Shows a hidden listener again. The reply's "Result" is "SUC" when the server took the change.
class APIDelMyHideUser : public API<>
{
public:
    APIDelMyHideUser()
        : API(QStringLiteral("APIDelMyHideUser"))
    {
    }

    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int hideUserNo, int userNo);
};
