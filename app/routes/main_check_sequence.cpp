#include "app/routes/main_check_sequence.h"

#include "app/controllers/reports.h"
#include "app/controllers/startup_requests.h"
#include "app/managers/channel_time_table.h"
#include "app/managers/manager_alarm.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_connectivity.h"
#include "app/managers/manager_healty_check_service.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_socket.h"
#include "app/managers/manager_station.h"
#include "app/models/model_app_info.h"
#include "app/models/model_json.h"
#include "app/routes/route_pages.h"
#include "app/utils/logger.h"
#include "app/widgets/dialogs/dialog_connectivity.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"

#include <QStringList>

#include <array>
#include <chrono>
#include <exception>

namespace {

constexpr auto kTag = "MainCheckSequence";

QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

QCoro::Task<bool> answerTrue(StartupContext)
{
    co_return true;
}

// The network dialog with its retry button while the page is mounted; without the page the
// probe simply runs again.
QCoro::Task<bool> askRetry(QPointer<QWidget> page)
{
    if (!page || !routepages::isMounted(page))
        co_return true;
    auto asked = showConnectivityDialog(page, true);
    co_return co_await std::move(asked);
}

QCoro::Task<bool> appInitialize(StartupContext context)
{
    ConnectivityManager &connectivity = context.services.get<ConnectivityManager>();
    StationManager &stations = context.services.get<StationManager>();
    auto initialized = connectivity.initialize();
    co_await std::move(initialized);

    bool connected = false;
    try {
        auto kind = platform::connectivity().checkConnectivity();
        connected = co_await std::move(kind) != platform::ConnectivityKind::none;
    } catch (const std::exception &e) {
        Logger::error(kTag, QStringLiteral("Connection Error: ") + errorText(e));
    }
    if (!connected) {
        auto asked = askRetry(context.page);
        bool retry = co_await std::move(asked);
        while (retry) {
            auto probed = connectivity.isConnectionSuccess();
            if (co_await std::move(probed) == QLatin1String("SUC"))
                break;
            auto again = askRetry(context.page);
            retry = co_await std::move(again);
        }
    }

    try {
        auto app = AppManager::initialize();
        co_await std::move(app);
        auto auth = AuthManager::initialize();
        co_await std::move(auth);
        try {
            auto alarms = AlarmManager::alarmSplashPrefSetter();
            co_await std::move(alarms);
        } catch (const std::exception &e) {
            Logger::debug(kTag, QStringLiteral("alarmSplashPrefSetter err : ") + errorText(e));
        }
        auto station = stations.initialize();
        co_await std::move(station);
        if (AuthManager::fcmToken().isEmpty())
            Reports::introWithoutFcmCode();
    } catch (const std::exception &e) {
        Logger::critical(kTag, errorText(e));
    }
    co_return true;
}

// Applies the application information; answers false when the server asked for safe mode
// (nothing further is applied then).
bool applyAppInfo(const ModelAppInfo &info, StartupContext &context)
{
    switch (info.severState) {
    case 1:
        Logger::info(kTag, QStringLiteral("serverState normal"));
        break;
    case 2:
        Logger::info(kTag, QStringLiteral("serverState socketBlocked"));
        context.services.get<HealtyCheckService>().socketDisable();
        break;
    case 3:
        Logger::info(kTag, QStringLiteral("serverState safeMode"));
        context.services.get<AppSettingManager>().setSafeMode(QStringLiteral("set SafeMode from server"));
        return false;
    default:
        break;
    }
    if (!info.socketIP.isEmpty())
        context.services.get<SocketManager>().setServerIP(info.socketIP);
    AppManager::webOnlyChat = info.webOnlyChat == 1;
    AppManager::webOnlyProgNow = info.webOnlyProgNow == 1;
    AppManager::webOnlyOnAirSong = info.webOnlyOnAirSong == 1;
    AppManager::webOnlyVisibleRadio = info.webOnlyVisibleRadio == 1;
    AppManager::webOnlyPoll = info.webOnlyPoll == 1;
    AppManager::webOnlyNew = info.webOnlyNew == 1;
    const int appVersion = AuthManager::appVer().toInt();
    AppManager::isReviewVersion = info.severVer < appVersion && info.severCheck == 1;
    context.services.get<HealtyCheckService>().setPeriod(info.hBPeriod, info.hBStartSec);
    if (info.noAD == 1) {
        Logger::warning(kTag, QStringLiteral("no ad mode"));
        AppManager::isNoAdMode = true;
    }
    return true;
}

QCoro::Task<bool> checkAppInfo(StartupContext context)
{
    Logger::info(kTag, QStringLiteral("서버 정보 확인"));
    auto request = StartupRequests::appInfo(MainCheckSequenceExt::kAppInfoTries, MainCheckSequenceExt::kAppInfoRetryDelayMs);
    const AppInfoService::Answer response = co_await std::move(request);
    if (response.success && response.value && !response.value->isEmpty()) {
        const ModelAppInfo info = ModelAppInfo::fromJson(jsonread::object(*response.value, "AppInfo"));
        if (!applyAppInfo(info, context))
            co_return true;
    } else {
        context.services.get<AppSettingManager>().setSafeMode(QStringLiteral("failed to get AppInfo"));
    }
    co_return response.success;
}

QCoro::Task<bool> checkUserInfo(StartupContext context)
{
    MyDataManager &myData = context.services.get<MyDataManager>();
    auto check = AuthManager::checkUserInfo(myData);
    const bool answer = co_await std::move(check);
    if (answer && AuthManager::isSignin() && AuthManager::userID().isEmpty()) {
        auto out = AuthManager::signOut(myData);
        co_await std::move(out);
    }
    if (AuthManager::userNo() < 1)
        Reports::introWithoutUserInfo();
    co_return answer;
}

QString scheduleText(const ChannelTimeTable &table)
{
    QStringList lines;
    for (const ProgramTimeInfoRef &slot : table.timeInfos())
        lines.append(slot->program.toString());
    return lines.join(QLatin1Char('\n'));
}

bool isDefaultSlotNow(const ProgramInfoDataManager &programs, int channel)
{
    const QList<ChannelTimeTable> &tables = programs.channelTimeTables();
    if (channel >= tables.size())
        return true;
    return tables.at(channel).getOnairProgramTimeInfo(AppManager::currentTime()) == defaultProgramTimeInfo();
}

QCoro::Task<bool> fetchProgramNowInfo(StartupContext context)
{
    ProgramInfoDataManager &programs = context.services.get<ProgramInfoDataManager>();
    const int region = context.services.get<StationManager>().currentStationIndex();
    auto now = programs.fetchNowProgramByChannel(region);
    co_await std::move(now);
    for (int channel = 0; channel < 3; ++channel) {
        if (!isDefaultSlotNow(programs, channel))
            continue;
        const QList<ChannelTimeTable> &tables = programs.channelTimeTables();
        const QString schedule = channel < tables.size() ? scheduleText(tables.at(channel)) : QString();
        Logger::critical(kTag, QStringLiteral("프로그램 데이터 다운로드 실패. 전체 프로그램 데이터를 다운로드합니다. "
                                              "실제 다운로드된 데이터는 아래에서 확인 바랍니다\n")
                                   + schedule);
        auto all = programs.fetchAllProgram(channel, region);
        co_await std::move(all);
        if (isDefaultSlotNow(programs, channel)) {
            Logger::critical(kTag, QStringLiteral("전체 프로그램 데이터 다운로드 실패. "));
            break;
        }
    }
    co_return true;
}

QCoro::Task<bool> fetchAdverIntroAudio(StartupContext)
{
    if (!AppManager::isNoAdMode) {
        // Its entries are not used on the desktop.
        auto list = StartupRequests::mainAudio();
        co_await std::move(list);
    }
    co_return true;
}

QCoro::Task<bool> fetchAdverTermSubBannere(StartupContext context)
{
    ProgramInfoDataManager &programs = context.services.get<ProgramInfoDataManager>();
    const int channel = context.services.get<StationManager>().currentChannelIndex();
    toolkit::fireAndForget(programs.downloadTermBanner(channel), QString::fromLatin1(kTag));
    co_return true;
}

QCoro::Task<bool> fetchPodcast(StartupContext context)
{
    ProgramInfoDataManager &programs = context.services.get<ProgramInfoDataManager>();
    auto banners = programs.updatePodcastBanner();
    co_await std::move(banners);
    auto recommends = programs.updatePodcastRecommend();
    co_await std::move(recommends);
    co_return true;
}

QCoro::Task<bool> alarmReProgram(StartupContext)
{
    try {
        auto alarms = AlarmManager::alarmSplashReProgram();
        co_await std::move(alarms);
        auto stopper = AlarmManager::stopperFetch();
        co_await std::move(stopper);
    } catch (const std::exception &) {
        Logger::critical(kTag, QStringLiteral("AlarmManager init failed"));
    }
    co_return true;
}

} // namespace

QString toString(MainCheckSequence step)
{
    static const char *const names[] = {
        "appInitialize",
        "checkAppInfo",
        "checkUserInfo",
        "fetchProgramNowInfo",
        "fetchAdverIntroAudio",
        "fetchAdverTermSubBannere",
        "fetchPodcast",
        "checkIgnoreBatteryOptimizations",
        "checkNotificationPermission",
        "alarmReProgram",
        "end",
    };
    return QStringLiteral("MainCheckSequence.") + QString::fromLatin1(names[static_cast<int>(step)]);
}

namespace MainCheckSequenceExt {

namespace {

std::array<Behavior, static_cast<std::size_t>(MainCheckSequence::end) + 1> &overrides()
{
    static std::array<Behavior, static_cast<std::size_t>(MainCheckSequence::end) + 1> replaced;
    return replaced;
}

} // namespace

void overrideForTesting(MainCheckSequence step, Behavior behavior)
{
    overrides().at(static_cast<std::size_t>(step)) = std::move(behavior);
}

Behavior behavior(MainCheckSequence step)
{
    if (const Behavior &replaced = overrides().at(static_cast<std::size_t>(step)))
        return replaced;
    switch (step) {
    case MainCheckSequence::appInitialize:
        return appInitialize;
    case MainCheckSequence::checkAppInfo:
        return checkAppInfo;
    case MainCheckSequence::checkUserInfo:
        return checkUserInfo;
    case MainCheckSequence::fetchProgramNowInfo:
        return fetchProgramNowInfo;
    case MainCheckSequence::fetchAdverIntroAudio:
        return fetchAdverIntroAudio;
    case MainCheckSequence::fetchAdverTermSubBannere:
        return fetchAdverTermSubBannere;
    case MainCheckSequence::fetchPodcast:
        return fetchPodcast;
    case MainCheckSequence::alarmReProgram:
        return alarmReProgram;
    case MainCheckSequence::checkIgnoreBatteryOptimizations:
    case MainCheckSequence::checkNotificationPermission:
    case MainCheckSequence::end:
        break;
    }
    return answerTrue;
}

MainCheckSequence next(MainCheckSequence step)
{
    return step == MainCheckSequence::end ? step : static_cast<MainCheckSequence>(static_cast<int>(step) + 1);
}

} // namespace MainCheckSequenceExt
