#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_intro_ad.h"

#include <QList>

// The intro video advertisement shown when start-up has finished.
class APIInfoCacheAdverIntroVideo : public API<>
{
public:
    APIInfoCacheAdverIntroVideo()
        : API(QStringLiteral("APIInfoCacheAdverIntroVideo"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData();
    // "IntroVideo"; empty when the call failed or the list is missing.
    QCoro::Task<QList<ModelIntroAd>> getList();
};
