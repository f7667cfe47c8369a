/*
 * Works out which programme covers the present minute from two static values, a current programme
 * and a now-and-next list. Both begin as the default whole-day programme when first used. A lookup
 * therefore has a result before either is set.
 */
#include "app/managers/manager_real_time.h"

#include "app/managers/manager_app.h"
#include "app/managers/program_time_info.h"

#include <chrono>

ModelProgram &RealTimeManager::_currentProgram()
{
    static ModelProgram program = defaultProgramTimeInfo()->program;
    return program;
}

QList<ModelProgram> &RealTimeManager::_progNowAndNextBySocket()
{
    static QList<ModelProgram> list{defaultProgramTimeInfo()->program};
    return list;
}

int RealTimeManager::currentTime()
{
    using namespace std::chrono;
    const auto now = AppManager::currentTime();
    // The minutes count from midnight, hence the remainder: 09:05 gives 9 * 100 + 545 % 60 = 905.
    return static_cast<int>(duration_cast<hours>(now).count() * 100 + duration_cast<minutes>(now).count() % 60);
}

ModelProgram RealTimeManager::currentProgram()
{
    const int now = currentTime();
    const auto covers = [now](const ModelProgram &p) { return p.start <= now && now < p.end; };
    if (covers(_currentProgram()))
        return _currentProgram();
    const QList<ModelProgram> &list = _progNowAndNextBySocket();
    // Searched from the back, so of two overlapping programmes the later entry wins.
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        if (covers(*it))
            return *it;
    }
    return _currentProgram();
}

void RealTimeManager::setProgNowAndNextBySocket(const QList<ModelProgram> &list)
{
    if (!list.isEmpty())
        _progNowAndNextBySocket() = list;
}

void RealTimeManager::resetForTesting()
{
    _currentProgram() = defaultProgramTimeInfo()->program;
    _progNowAndNextBySocket() = {defaultProgramTimeInfo()->program};
}
