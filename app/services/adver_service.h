#pragma once

#include "app/models/model_intro_ad.h"

#include <QCoroTask>
#include <QList>

// The advertisements shown around the screens: the intro images (also shown when the window
// comes back), the intro videos and the main audio spots. Each list throws when its call
// failed.
class AdverService
{
public:
    AdverService() = delete;

    // The intro images; the call is tried up to retryLimit times.
    static QCoro::Task<QList<ModelIntroAd>> introImages(int retryLimit = 3);
    static QCoro::Task<QList<ModelIntroAd>> introVideos();
    static QCoro::Task<QList<ModelIntroAd>> mainAudio();
};
