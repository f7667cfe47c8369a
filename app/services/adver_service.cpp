/*
 * Gives each advertisement list its own API object, which lives in the coroutine until the awaited
 * list arrives. Exceptions pass through to the awaiting caller, and only introImages() hands on a
 * retry limit.
 */
#include "app/services/adver_service.h"

#include "app/apis/api_info_cache_adver_intro_image.h"
#include "app/apis/api_info_cache_adver_intro_video.h"
#include "app/apis/api_info_cache_adver_main_audio.h"

QCoro::Task<QList<ModelIntroAd>> AdverService::introImages(int retryLimit)
{
    APIInfoCacheAdverIntroImage api;
    co_return co_await api.getList(retryLimit);
}

QCoro::Task<QList<ModelIntroAd>> AdverService::introVideos()
{
    APIInfoCacheAdverIntroVideo api;
    co_return co_await api.getList();
}

QCoro::Task<QList<ModelIntroAd>> AdverService::mainAudio()
{
    APIInfoCacheAdverMainAudio api;
    co_return co_await api.getList();
}
