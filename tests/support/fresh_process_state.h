#pragma once

#include "app/managers/manager_app.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_real_time.h"
#include "app/managers/station_info.h"

namespace testing_support {

// The process-wide state of the services is fresh while this lives and cleared after it.
struct FreshProcessState
{
    FreshProcessState() { reset(); }
    ~FreshProcessState() { reset(); }
    static void reset()
    {
        AppManager::resetForTesting();
        RealTimeManager::resetForTesting();
        MyDataManager::resetInstanceForTesting();
        resetStationInfosForTesting();
    }
};

} // namespace testing_support
