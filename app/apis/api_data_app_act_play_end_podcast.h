#pragma once

#include "app/apis/api_base.h"

// The end of a podcast episode's playback: startTC the position reached and endTC the
// episode's length, both in whole seconds.
// Sent without waiting through apireport::send; nobody reads the reply.
class APIDataAppActPlayEndPodcast : public API<>
{
public:
    APIDataAppActPlayEndPodcast()
        : API(QStringLiteral("APIDataAppActPlayEndPodcast"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int category, int endTC, qint64 itemID, int pid, int startTC,
                                                  int userNo);
};
