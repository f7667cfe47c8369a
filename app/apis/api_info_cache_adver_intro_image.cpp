/*
 * Fetches the intro images with a GET that has no query, then parses them into the ModelIntroAd
 * type that the video and audio advertisements use too.
 */
#include "app/apis/api_info_cache_adver_intro_image.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIInfoCacheAdverIntroImage::baseUrl() const
{
    return APIManager::infoCacheAdverIntroImageUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIInfoCacheAdverIntroImage::getData(int retryLimit)
{
    co_return co_await getResponse(getRequest(), retryLimit);
}

QCoro::Task<QList<ModelIntroAd>> APIInfoCacheAdverIntroImage::getList(int retryLimit)
{
    // The caller's limit is passed on unchanged.
    const auto response = co_await getData(retryLimit);
    co_return apiforms::listOrEmpty(response, "IntroImage", &ModelIntroAd::fromJson);
}
