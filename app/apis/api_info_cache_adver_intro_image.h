#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_intro_ad.h"

#include <QList>

// The intro image advertisement shown when start-up has finished.
class APIInfoCacheAdverIntroImage : public API<>
{
public:
    APIInfoCacheAdverIntroImage()
        : API(QStringLiteral("APIInfoCacheAdverIntroImage"))
    {
    }
    QUrl baseUrl() const override;

    // The retry limit only reaches getResponse (one attempt).
    QCoro::Task<APIResponse<QJsonObject>> getData(int retryLimit);
    // "IntroImage"; empty when the call failed or the list is missing.
    QCoro::Task<QList<ModelIntroAd>> getList(int retryLimit = 3);
};
