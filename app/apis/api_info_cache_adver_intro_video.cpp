/*
 * Fetches the intro videos with a GET that has no query and parses them as ModelIntroAd.
 */
#include "app/apis/api_info_cache_adver_intro_video.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIInfoCacheAdverIntroVideo::baseUrl() const
{
    return APIManager::infoCacheAdverIntroVideoUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIInfoCacheAdverIntroVideo::getData()
{
    co_return co_await getResponse(getRequest(), 1);
}

QCoro::Task<QList<ModelIntroAd>> APIInfoCacheAdverIntroVideo::getList()
{
    const auto response = co_await getData();
    // Only the key differs from the image list; the record type is the same.
    co_return apiforms::listOrEmpty(response, "IntroVideo", &ModelIntroAd::fromJson);
}
