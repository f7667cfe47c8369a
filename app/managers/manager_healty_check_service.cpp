/*
 * Sends a repeating playback report. heartBeatStart arms a timer whose callback, onHeartBeat,
 * reads the programme from RealTimeManager, reports it if the player plays, and arms the timer
 * again with the period. The programme arrives separately through update and updateProgInfo, which
 * store it in RealTimeManager and not here. Timing given to setPeriod is read when the timer is
 * armed, so a running timer keeps its old interval until then.
 */
#include "app/managers/manager_healty_check_service.h"

#include "app/apis/api_heart_beat.h"
#include "app/apis/api_report.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_real_time.h"
#include "app/managers/program_time_info.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"

namespace {

const QString kTag = QStringLiteral("HealtyCheckService");

std::optional<int> setSeconds(int seconds)
{
    // Zero and negative values become unset, which heartBeatStart later fills in: setPeriod(0, 30)
    // waits 30 s for the first beat, then 150 s between beats.
    return seconds > 0 ? std::optional<int>(seconds) : std::nullopt;
}

} // namespace

// The test keeps the player's address, so the player must outlive the last beat.
HealtyCheckService::HealtyCheckService(const PlayerProvider &player, QObject *parent)
    : HealtyCheckService(PlayingTest([p = &player] { return p->isPlaying(); }), parent)
{
}

HealtyCheckService::HealtyCheckService(PlayingTest isPlaying, QObject *parent)
    : toolkit::ChangeNotifier(parent)
    , m_isPlaying(std::move(isPlaying))
{
}

HealtyCheckService::~HealtyCheckService() = default;

void HealtyCheckService::setPeriod(int period, int startSec)
{
    m_hbPeriodSec = setSeconds(period);
    m_hbStartSec = setSeconds(startSec);
    Logger::info(kTag, QStringLiteral("heartBeat setPeriod %1, %2").arg(period).arg(startSec));
}

void HealtyCheckService::socketDisable()
{
    m_dataReqBlocked = true;
    notifyListeners();
}

void HealtyCheckService::updateProgInfo(const ModelProgram &program)
{
    Logger::info(kTag, QStringLiteral("listening prog is changed  ") + QString::number(program.pid));
    RealTimeManager::setCurrentProgram(program);
}

void HealtyCheckService::update(const OnairProgramProvider &onair)
{
    updateProgInfo(onair.onairProgram());
}

void HealtyCheckService::heartBeatStart(bool first)
{
    // A second start must not leave the first timer reporting beside the new one.
    m_heartBeatTimer.cancel();
    // The default is stored, so hbPeriodSec() answers 150 from here on instead of nothing.
    if (!m_hbPeriodSec)
        m_hbPeriodSec = kDefaultSec;
    if (!m_hbStartSec)
        m_hbStartSec = kDefaultSec;
    const int interval = first ? *m_hbStartSec : *m_hbPeriodSec;
    Logger::info(kTag, QStringLiteral("HeartBeat Work Sec ") + QString::number(interval));
    // The long long factor widens the product: from 2,147,484 s on, the milliseconds would
    // overflow an int.
    m_heartBeatTimer = platform::scheduler().periodic(
        interval * 1000LL, [this] { onHeartBeat(); }, this);
}

void HealtyCheckService::heartBeatStop()
{
    m_heartBeatTimer.cancel();
}

void HealtyCheckService::dispose()
{
    heartBeatStop();
}

void HealtyCheckService::onHeartBeat()
{
    const ModelProgram program = RealTimeManager::currentProgram();
    // No schedule known yet: keep the current interval and report nothing.
    if (program.pid == defaultProgramTimeInfo()->program.pid)
        return;
    if (m_isPlaying && m_isPlaying()) {
        bool isNumber = false;
        // A version that is not a plain integer, such as "1.2", leaves isNumber false and is sent
        // as 0.
        const int appVer = AuthManager::isInitialized() ? AuthManager::appVer().toInt(&isNumber) : 0;
        const int osVer = AuthManager::osVer().section(QLatin1Char('.'), 0, 0).toInt();
        constexpr int kPause = 0; // only sent while playing
        apireport::send<APIHeartBeat>(isNumber ? appVer : 0, program.ch, program.pid, osVer, kPause, AuthManager::userDeviceID(),
                                      AuthManager::userNo());
    }
    // Also reached while the player is not playing, so the beats go on and reporting resumes with
    // a later one.
    heartBeatStart(false);
}
