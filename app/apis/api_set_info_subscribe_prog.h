#pragma once

#include "app/apis/api_base.h"

// Subscribes to a radio programme (subscribe 1) or ends the subscription (0). The reply's
// "result" is "SUC" when the server took the change.
class APISetInfoSubscribeProg : public API<>
{
public:
    APISetInfoSubscribeProg()
        : API(QStringLiteral("APISetInfoSubscribeProg"))
    {
    }

    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, int pid, int subscribe, int userNo);
};
