#pragma once

#include "app/apis/api_base.h"

// The first request of every start: the application information under "AppInfo"
// (ModelAppInfo).
class APIAppInfo : public API<>
{
public:
    APIAppInfo()
        : API(QStringLiteral("APIAppInfo"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData();
};
