#pragma once

#include "app/apis/api_base.h"

// Hides a listener. The reply's "Result" is "SUC" when the server took the change.
// "hideProtoVer" is always "2", whatever the hidden listener's record says.
class APISetMyHideUser : public API<>
{
public:
    APISetMyHideUser()
        : API(QStringLiteral("APISetMyHideUser"))
    {
    }

    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(QString hideDispName, int hideUserNo, int userNo);
};
