/*
 * Turns an intro advertisement into what its page shows; the two factories differ in the type and
 * in how they treat a time of 0.
 */
#include "app/routes/ad_info.h"

QString toString(AdType type)
{
    switch (type) {
    case AdType::banner:
        return QStringLiteral("AdType.banner");
    case AdType::video:
        return QStringLiteral("AdType.video");
    }
    return QString();
}

AdInfo AdInfo::fromModelIntroImageAd(const ModelIntroAd &ad)
{
    return AdInfo{AdType::banner, ad.adverID, ad.adverURL, ad.linkURL, ad.time};
}

AdInfo AdInfo::fromModelIntroVideoAd(const ModelIntroAd &ad)
{
    // Only 0 is replaced: 0 becomes 5, 3 stays 3.
    return AdInfo{AdType::video, ad.adverID, ad.adverURL, ad.linkURL, ad.time == 0 ? kVideoDefaultSeconds : ad.time};
}
