#pragma once

#include "app/apis/api_base.h"

// Subscribes to a podcast programme (subscribe 1) or ends the subscription (0); category and
// progID are the podcast programme's. The reply's "result" is "SUC" when the server took
// the change.
class APISetInfoSubscribePodcast : public API<>
{
public:
    APISetInfoSubscribePodcast()
        : API(QStringLiteral("APISetInfoSubscribePodcast"))
    {
    }

    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int category, int progID, int subscribe, int userNo);
};
