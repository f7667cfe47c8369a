#pragma once

#include "app/apis/api_base.h"

#include <QVariant>

// A podcast banner was tapped; itemID is sent in its text form, whatever it holds.
// Sent without waiting through apireport::send; nobody reads the reply.
class APIAddViewCountPodcastBanner : public API<>
{
public:
    APIAddViewCountPodcastBanner()
        : API(QStringLiteral("APIAddViewCountPodcastBanner"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(QVariant itemID);
};
