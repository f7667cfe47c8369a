#pragma once

#include "app/apis/api_base.h"

// The application comes to the foreground (screen 1, also at start) or leaves it (0); pause
// 1 paused, 0 playing, 2 for the main screen's first report.
// Sent without waiting through apireport::send; nobody reads the reply.
class APIAppActionScreen : public API<>
{
public:
    APIAppActionScreen()
        : API(QStringLiteral("APIAppActionScreen"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int appVer, int ch, int pause, int pid, int screen, int userNo);
};
