#pragma once

#include "app/models/model_intro_ad.h"

#include <QString>

// What an advertisement page shows: a picture or a video.
enum class AdType {
    banner,
    video
};

// "AdType." followed by the value's name.
QString toString(AdType type);

// One advertisement as its page shows it.
class AdInfo
{
public:
    static constexpr int kVideoDefaultSeconds = 5;

    AdType type = AdType::banner;
    qint64 adverID = 0; // sent with the view and click reports
    QString url;        // the picture or the video
    QString linkURL;    // empty when the advertisement has no link
    int seconds = 0;    // the countdown

    // A picture keeps its time (0: no countdown at all).
    static AdInfo fromModelIntroImageAd(const ModelIntroAd &ad);
    // A video without a time gets kVideoDefaultSeconds before it may be skipped.
    static AdInfo fromModelIntroVideoAd(const ModelIntroAd &ad);
};
