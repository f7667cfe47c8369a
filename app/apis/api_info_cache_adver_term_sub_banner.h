#pragma once

#include "app/apis/api_info_cache_by_channel.h"
#include "app/models/model_sub_banner.h"

#include <QList>

// The banners of a channel's player bar.
class APIInfoCacheAdverTermSubBanner : public APIInfoCacheByChannel
{
public:
    APIInfoCacheAdverTermSubBanner()
        : APIInfoCacheByChannel(QStringLiteral("APIInfoCacheAdverTermSubBanner"))
    {
    }
    QUrl baseUrl() const override;

    // "SubBanner"; empty when the call failed or the list is missing.
    QCoro::Task<QList<ModelSubBanner>> getList(int ch);
};
