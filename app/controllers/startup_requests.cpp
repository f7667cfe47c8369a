/*
 * Fetches the start-up data one request after another; only the application information is tried
 * again.
 */
#include "app/controllers/startup_requests.h"

#include "app/services/adver_service.h"
#include "platform/platform_services.h"
#include "platform/scheduler.h"

QCoro::Task<AppInfoService::Answer> StartupRequests::appInfo(int tries, qint64 pauseMs)
{
    // With tries at 0 this default answer is returned and nothing is sent.
    AppInfoService::Answer response;
    for (int attempt = 0; attempt < tries; ++attempt) {
        auto request = AppInfoService::fetch();
        response = co_await std::move(request);
        if (response.success && response.value)
            break;
        // The last failed try is followed by a pause too: 3 tries at 1000 ms wait 3000 ms in all.
        auto pause = platform::scheduler().sleep(pauseMs);
        co_await std::move(pause);
    }
    co_return response;
}

QCoro::Task<QList<ModelIntroAd>> StartupRequests::mainAudio()
{
    auto list = AdverService::mainAudio();
    co_return co_await std::move(list);
}

QCoro::Task<StartupRequests::IntroAds> StartupRequests::introAds()
{
    IntroAds ads;
    auto imageList = AdverService::introImages(1);
    ads.images = co_await std::move(imageList);
    auto videoList = AdverService::introVideos();
    ads.videos = co_await std::move(videoList);
    co_return ads;
}
