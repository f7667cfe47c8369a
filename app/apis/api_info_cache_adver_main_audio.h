#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_intro_ad.h"

#include <QList>

// The audio advertisement played at start.
class APIInfoCacheAdverMainAudio : public API<>
{
public:
    APIInfoCacheAdverMainAudio()
        : API(QStringLiteral("APIInfoCacheAdverMainAudio"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData();
    // "MainAudio"; empty when the call failed or the list is missing.
    QCoro::Task<QList<ModelIntroAd>> getList();
};
