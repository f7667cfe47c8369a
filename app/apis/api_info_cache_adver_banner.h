#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_sub_banner.h"

#include <QList>

// The banners of a screen. adverType names the screen: 8 the music schedule, 9 the
// attendance ranks, 10 the events, 11 my page.
class APIInfoCacheAdverBanner : public API<>
{
public:
    APIInfoCacheAdverBanner()
        : API(QStringLiteral("APIInfoCacheAdverBanner"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int adverType);
    // "Banner"; empty when the call failed or the list is missing.
    QCoro::Task<QList<ModelSubBanner>> getList(int adverType);
};
