#include "app/controllers/reports.h"

#include "app/apis/api_app_action_screen_access.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_station.h"
#include "toolkit/app_context.h"

void Reports::screenAccess(const toolkit::AppContext &context, int screen, int from)
{
    const auto *stations = context.find<StationManager>();
    const auto *onair = context.find<OnairProgramProvider>();
    const int channel = stations ? stations->currentChannelIndex() : 0;
    const int pid = onair ? onair->onairProgramOn(channel).pid : 0;
    apireport::send<APIAppActionScreenAccess>(channel, from, pid, screen, AuthManager::userNo());
}
