#pragma once

#include "account/src/domain/usecase/usecase.h"
#include "app/apis/api_base.h"
#include "app/desktop/desktop_window_size.h"
#include "app/managers/manager_alarm.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_real_time.h"
#include "app/managers/station_info.h"
#include "app/services/write_read_back.h"

namespace testing_support {

// The process-wide state is fresh while this lives and cleared after it: the run's state of
// AppManager, the device and member data of AuthManager and the account package, the
// requests' default header, the programme on air, the sleep timer, the window size, the
// writes whose outcome stayed unknown and the station table (built again from the
// configuration in force when next read). The services
// themselves belong to whoever made them (a root's providers or the test).
struct FreshProcessState
{
    FreshProcessState() { reset(); }
    ~FreshProcessState() { reset(); }
    static void reset()
    {
        AppManager::resetForTesting();
        AuthManager::resetForTesting();
        vav_auth::VAVAuthUsecase::resetForTesting();
        APIBase::resetDefaultHttpHeaderForTesting();
        RealTimeManager::resetForTesting();
        AlarmManager::resetForTesting();
        DesktopWindowSize::resetForTesting();
        WriteReadBack::resetForTesting();
        resetStationInfosForTesting();
    }
};

} // namespace testing_support
