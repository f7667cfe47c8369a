#pragma once

#include "app/apis/api_report.h"

namespace toolkit {
class AppContext;
}

// The statistics reports of the screens, sent without waiting and never read.
class Reports
{
public:
    Reports() = delete;

    // A screen (or a programme home's tab, from 1) was opened: with the current channel and
    // the programme on air on it (also inside a programme home, whose programme may be
    // another) and the member's number. Uses the context's StationManager and
    // OnairProgramProvider; channel 0 and PID 0 without them.
    static void screenAccess(const toolkit::AppContext &context, int screen, int from = 0);

    // One view of an item, counted on the endpoint's address.
    template<typename Endpoint, typename Id>
    static void viewCount(Id itemID)
    {
        apireport::send<Endpoint>(itemID);
    }
};
