#pragma once

#include "app/apis/api_add_view_count_base.h"

// A recommended podcast was played (the identifier of its first episode).
class APIAddViewCountPodcastRecommend : public APIAddViewCountBase
{
public:
    APIAddViewCountPodcastRecommend()
        : APIAddViewCountBase(QStringLiteral("APIAddViewCountPodcastRecommend"))
    {
    }
    QUrl baseUrl() const override;
};
