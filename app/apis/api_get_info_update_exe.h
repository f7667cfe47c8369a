#pragma once

#include "app/apis/api_base.h"

// The installer version that the server offers, under "ExeUpdateInfo"
// (ModelExeUpdateInfo). Sends its own user agent, never the signed-in user's number.
class APIGetInfoUpdateExe : public API<>
{
public:
    APIGetInfoUpdateExe()
        : API(QStringLiteral("APIGetInfoUpdateExe"))
    {
    }
    QUrl baseUrl() const override;

    // version: the installed application's version text.
    QCoro::Task<APIResponse<QJsonObject>> getData(QString version);
};
