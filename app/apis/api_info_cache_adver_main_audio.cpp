/*
 * Fetches the audio advertisements with a GET that has no query and parses "MainAudio" as
 * ModelIntroAd.
 */
#include "app/apis/api_info_cache_adver_main_audio.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIInfoCacheAdverMainAudio::baseUrl() const
{
    return APIManager::infoCacheAdverMainAudioUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIInfoCacheAdverMainAudio::getData()
{
    co_return co_await getResponse(getRequest(), 3);
}

QCoro::Task<QList<ModelIntroAd>> APIInfoCacheAdverMainAudio::getList()
{
    const auto response = co_await getData();
    // Failure becomes an empty list, so the caller simply has nothing to play.
    co_return apiforms::listOrEmpty(response, "MainAudio", &ModelIntroAd::fromJson);
}
