#pragma once

#include "app/models/model_intro_ad.h"
#include "app/services/app_info_service.h"

#include <QCoroTask>
#include <QList>

// What the start-up asks of the servers: the application information (the one check that can
// stop the start), the main audio spots, and the intro pictures and videos shown before the
// main screen. An advertisement list whose call failed is empty.
class StartupRequests
{
public:
    StartupRequests() = delete;

    struct IntroAds
    {
        QList<ModelIntroAd> images;
        QList<ModelIntroAd> videos;
    };

    // The application information, asked up to tries times with a pause of pauseMs after each
    // try that was not answered; the last answer.
    static QCoro::Task<AppInfoService::Answer> appInfo(int tries, qint64 pauseMs);
    // Their entries are not used on the desktop.
    static QCoro::Task<QList<ModelIntroAd>> mainAudio();
    // The intro pictures (one try), then the intro videos.
    static QCoro::Task<IntroAds> introAds();
};
