#pragma once

#include "app/apis/api_base.h"

// A screen or panel opens: screen is one of the numbers below; from is 0 for a screen of its
// own, 1 for a panel of a programme's home page.
// Sent without waiting through apireport::send; nobody reads the reply.
class APIAppActionScreenAccess : public API<>
{
public:
    APIAppActionScreenAccess()
        : API(QStringLiteral("APIAppActionScreenAccess"))
    {
    }
    QUrl baseUrl() const override;

    enum Screen {
        toDjBoard = 4,      // a panel of a programme's home page
        musicSchedule = 5,  // in the main tabs or in a programme's home page
        podcastReplay = 6,  // a panel of a programme's home page
        attendanceRank = 7, // a panel of a programme's home page
        songRequest = 8,    // a panel of a programme's home page
        events = 9,
        programList = 10,
        myPage = 11,
        allMenu = 12,
        simpleMode = 19,
        safeMode = 20,
    };
    enum From {
        ownScreen = 0,
        programHomePanel = 1
    };

    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, int from, int pid, int screen, int userNo);
};
