#pragma once

#include "app/managers/manager_auth.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "platform/app_config.h"

#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace picture_testing {

// The broadcaster's app-data host at appData for the picture views, the device data known and
// the application's picture cache in a folder of its own; all undone at its end.
struct PictureHost
{
    QTemporaryDir dir;

    explicit PictureHost(const QUrl &appData)
    {
        platform::AppConfig config;
        config.appDataOrigin = appData;
        config.advertisingOrigin = QUrl(QStringLiteral("http://127.0.0.1:9"));
        config.podcastImageHost = QUrl(QStringLiteral("http://127.0.0.1:10"));
        platform::setConfig(config);
        AuthManager::initializeDevice();
        AuthManager::setUserNo(0);
        RoziziImageView::setCacheForTesting(std::make_shared<platform::NetworkImageCache>(
            platform::ImageCacheConfig{QStringLiteral("pcxufdFwzlwEdp"), 7LL * 24 * 3600 * 1000, 1000, dir.path()}));
    }
    ~PictureHost()
    {
        RoziziImageView::setCacheForTesting(nullptr);
        AuthManager::resetForTesting();
    }
    PictureHost(const PictureHost &) = delete;
    PictureHost &operator=(const PictureHost &) = delete;
};

} // namespace picture_testing
