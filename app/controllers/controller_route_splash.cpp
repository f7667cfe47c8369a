/*
 * Runs the application's start: the checks behind the splash page, then the choice and loading of
 * the intro advertisements. runChecks() takes one step at a time, hands it to runStep() and goes
 * on until the end step, a false answer or safe mode, which it turns into a Stop for the page. The
 * steps pass their results on through the shared managers and AppManager's static flags, so their
 * order matters. Once the checks are over, showsIntroAds() decides whether introAds() is needed,
 * and finishStart() marks the application as running normally.
 */
#include "app/controllers/controller_route_splash.h"

#include "app/controllers/reports.h"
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
#include "app/managers/setting_register.h"
#include "app/models/model_app_info.h"
#include "app/models/model_json.h"
#include "app/services/adver_service.h"
#include "app/services/app_info_service.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"
#include "platform/scheduler.h"
#include "toolkit/fire_and_forget.h"

#include <QStringList>

#include <exception>
#include <typeinfo>

namespace {

// The steps log under the name of the sequence they belong to.
constexpr auto kTag = "MainCheckSequence";
// The page of the intro advertisements, which ends the start.
constexpr auto kAdPageTag = "_AdShowingRoute";
// The run of the checks logs under the splash page's name.
constexpr auto kSplashTag = "RouteSplashState";

QString startupErrorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// Applies the application information; answers false when the server asked for safe mode
// (nothing further is applied then).
bool applyAppInfo(const ModelAppInfo &info, const toolkit::AppContext &services)
{
    // Only state 3 ends the work here; state 2 disables the socket and still applies everything
    // below, and an unknown state is treated like the normal one.
    switch (info.severState) {
    case 1:
        Logger::info(kTag, QStringLiteral("serverState normal"));
        break;
    case 2:
        Logger::info(kTag, QStringLiteral("serverState socketBlocked"));
        services.get<HealtyCheckService>().socketDisable();
        break;
    case 3:
        Logger::info(kTag, QStringLiteral("serverState safeMode"));
        services.get<AppSettingManager>().setSafeMode(QStringLiteral("set SafeMode from server"));
        return false;
    default:
        break;
    }
    // An empty address leaves the socket manager with the one it already has.
    if (!info.socketIP.isEmpty())
        services.get<SocketManager>().setServerIP(info.socketIP);
    AppManager::webOnlyChat = info.webOnlyChat == 1;
    AppManager::webOnlyProgNow = info.webOnlyProgNow == 1;
    AppManager::webOnlyOnAirSong = info.webOnlyOnAirSong == 1;
    AppManager::webOnlyVisibleRadio = info.webOnlyVisibleRadio == 1;
    AppManager::webOnlyPoll = info.webOnlyPoll == 1;
    AppManager::webOnlyNew = info.webOnlyNew == 1;
    const int appVersion = AuthManager::appVer().toInt();
    // True only for an application newer than the server's version while the server's check is on:
    // server 10 and application 11 with severCheck 1 give true, equal versions give false.
    AppManager::isReviewVersion = info.severVer < appVersion && info.severCheck == 1;
    services.get<HealtyCheckService>().setPeriod(info.hBPeriod, info.hBStartSec);
    // The flag is only raised here; a reply without noAD does not lower it again.
    if (info.noAD == 1) {
        Logger::warning(kTag, QStringLiteral("no ad mode"));
        AppManager::isNoAdMode = true;
    }
    return true;
}

QString scheduleText(const ChannelTimeTable &table)
{
    QStringList lines;
    for (const ProgramTimeInfoRef &slot : table.timeInfos())
        lines.append(slot->program.toString());
    return lines.join(QLatin1Char('\n'));
}

// Tells whether a channel still lacks a real programme for the current time. A channel without a
// table counts as lacking one, which also keeps the index within the list.
bool isDefaultSlotNow(const ProgramInfoDataManager &programs, int channel)
{
    const QList<ChannelTimeTable> &tables = programs.channelTimeTables();
    if (channel >= tables.size())
        return true;
    return tables.at(channel).getOnairProgramTimeInfo(AppManager::currentTime()) == defaultProgramTimeInfo();
}

} // namespace

RouteSplashController::RouteSplashController(const toolkit::AppContext &context)
    : m_context(context)
{
}

// Answers nothing when the page has gone, otherwise how the checks ended. The page is looked at
// before each step and again after the loop, so a step already running is finished first.
QCoro::Task<std::optional<RouteSplashController::Stop>> RouteSplashController::runChecks(QPointer<QWidget> page,
                                                                                         std::function<QCoro::Task<bool>()> askRetry)
{
    MainCheckSequence step = MainCheckSequence::appInitialize;
    while (true) {
        // The page goes before the checks end only when the window closes.
        if (!page)
            co_return std::nullopt;
        m_step = step;
        Logger::info(kSplashTag, QStringLiteral("Current State Check : ") + toString(step));
        if (step == MainCheckSequence::end)
            co_return Stop::finished;
        // Stays true when the step throws: an exception is logged and the start moves on to the
        // next step. Only a returned false or safe mode stops the run.
        bool answer = true;
        try {
            auto running = runStep(step, askRetry);
            answer = co_await std::move(running);
        } catch (const std::exception &e) {
            // No stack trace in C++: the exception's type stands in for it.
            Logger::critical(kSplashTag, QString::fromUtf8(e.what()) + QStringLiteral("\n") + QString::fromLatin1(typeid(e).name()));
        } catch (...) {
            Logger::critical(kSplashTag, QStringLiteral("unknown error\n(no further detail)"));
        }
        // Safe mode is read apart from the answer, because checkAppInfo() can return true after
        // asking for it. The step is not advanced on this way out, so the code below still knows
        // where the run stopped.
        if (!answer || AppManager::isSafeMode)
            break;
        step = MainCheckSequenceExt::next(step);
    }

    if (!page)
        co_return std::nullopt;
    auto probed = isInternetReachable();
    const bool reachable = co_await std::move(probed);
    // Needs both conditions: a stop at checkAppInfo without a connection is offline, and so is a
    // stop at any other step, for example a false answer from checkUserInfo, even when the probe
    // succeeds.
    if (reachable && step == MainCheckSequence::checkAppInfo)
        co_return Stop::safeMode;
    Logger::debug(kSplashTag, QStringLiteral("resultFlag==false but AppInfoCheck has been completed, Current State: ") + toString(step));
    co_return Stop::offline;
}

// A registered replacement takes the place of the built-in step entirely, and its answer counts
// like that of any step. Of the built-in ones only checkAppInfo and checkUserInfo can answer
// false; the rest return true once they are done.
QCoro::Task<bool> RouteSplashController::runStep(MainCheckSequence step, std::function<QCoro::Task<bool>()> askRetry)
{
    if (const MainCheckSequenceExt::Behavior replaced = MainCheckSequenceExt::overridden(step)) {
        auto running = replaced(StartupContext{this});
        co_return co_await std::move(running);
    }
    switch (step) {
    case MainCheckSequence::appInitialize: {
        // askRetry goes to this step alone; a replacement for it receives only the StartupContext.
        auto initialized = initialize(std::move(askRetry));
        co_await std::move(initialized);
        co_return true;
    }
    case MainCheckSequence::checkAppInfo: {
        auto checked = checkAppInfo();
        co_return co_await std::move(checked);
    }
    case MainCheckSequence::checkUserInfo: {
        auto checked = checkUserInfo();
        co_return co_await std::move(checked);
    }
    case MainCheckSequence::fetchProgramNowInfo: {
        auto fetched = fetchProgramNowInfo();
        co_await std::move(fetched);
        co_return true;
    }
    case MainCheckSequence::fetchAdverIntroAudio: {
        auto fetched = fetchMainAudio();
        co_await std::move(fetched);
        co_return true;
    }
    // The one built-in download that is started without being awaited, so a slow banner does not
    // hold up the start.
    case MainCheckSequence::fetchAdverTermSubBannere:
        downloadTermBanner();
        co_return true;
    case MainCheckSequence::fetchPodcast: {
        auto fetched = fetchPodcast();
        co_await std::move(fetched);
        co_return true;
    }
    case MainCheckSequence::alarmReProgram: {
        auto reprogrammed = reprogramAlarms();
        co_await std::move(reprogrammed);
        co_return true;
    }
    // The phone's battery and notification permissions: nothing to ask on the desktop.
    case MainCheckSequence::checkIgnoreBatteryOptimizations:
    case MainCheckSequence::checkNotificationPermission:
    case MainCheckSequence::end:
        break;
    }
    co_return true;
}

// Waits for a connection or for the listener to give up, then sets up the managers. Failures in
// the second part are logged and not passed on, so the start continues with whatever was set up.
QCoro::Task<void> RouteSplashController::initialize(std::function<QCoro::Task<bool>()> askRetry) const
{
    // This copy lives in the coroutine, so the services are looked up without going back to the
    // controller after a wait. The references taken from it still need the managers to outlive the
    // step.
    const toolkit::AppContext services = m_context;
    ConnectivityManager &connectivity = services.get<ConnectivityManager>();
    StationManager &stations = services.get<StationManager>();
    auto initialized = connectivity.initialize();
    co_await std::move(initialized);

    // A check that throws leaves this false and is handled like a missing connection.
    bool connected = false;
    try {
        auto kind = platform::connectivity().checkConnectivity();
        connected = co_await std::move(kind) != platform::ConnectivityKind::none;
    } catch (const std::exception &e) {
        Logger::error(kTag, QStringLiteral("Connection Error: ") + startupErrorText(e));
    }
    if (!connected) {
        auto asked = askRetry();
        bool retry = co_await std::move(asked);
        // Each yes leads to one probe: "SUC" leaves the loop, any other answer asks again. A no
        // ends the loop as well, and the set-up below then runs without a connection.
        while (retry) {
            auto probed = connectivity.isConnectionSuccess();
            if (co_await std::move(probed) == QLatin1String("SUC"))
                break;
            auto again = askRetry();
            retry = co_await std::move(again);
        }
    }

    // One after the other, and the first exception skips what follows it: if AuthManager fails,
    // neither the alarms nor the station are set up. The alarm preferences have their own handler,
    // so their failure does not cost the station.
    try {
        auto app = AppManager::initialize();
        co_await std::move(app);
        auto auth = AuthManager::initialize();
        co_await std::move(auth);
        try {
            auto alarms = AlarmManager::alarmSplashPrefSetter();
            co_await std::move(alarms);
        } catch (const std::exception &e) {
            Logger::debug(kTag, QStringLiteral("alarmSplashPrefSetter err : ") + startupErrorText(e));
        }
        auto station = stations.initialize();
        co_await std::move(station);
        // Read only after AuthManager::initialize() has completed.
        if (AuthManager::fcmToken().isEmpty())
            Reports::introWithoutFcmCode();
    } catch (const std::exception &e) {
        Logger::critical(kTag, startupErrorText(e));
    }
}

// Answers whether a reply came at all, not whether the start may go on. No reply gives false and
// asks for safe mode; an empty object asks for safe mode too but gives true.
QCoro::Task<bool> RouteSplashController::checkAppInfo() const
{
    const toolkit::AppContext services = m_context;
    Logger::info(kTag, QStringLiteral("서버 정보 확인"));
    auto request = appInfo(kAppInfoTries, kAppInfoRetryDelayMs);
    const std::optional<QJsonObject> reply = co_await std::move(request);
    if (reply && !reply->isEmpty()) {
        const ModelAppInfo info = ModelAppInfo::fromJson(jsonread::object(*reply, "AppInfo"));
        // True because the server did answer; the stop it asked for reaches runChecks() through
        // AppManager::isSafeMode.
        if (!applyAppInfo(info, services))
            co_return true;
    } else {
        services.get<AppSettingManager>().setSafeMode(QStringLiteral("failed to get AppInfo"));
    }
    co_return reply.has_value();
}

QCoro::Task<bool> RouteSplashController::checkUserInfo() const
{
    const toolkit::AppContext services = m_context;
    MyDataManager &myData = services.get<MyDataManager>();
    auto check = AuthManager::checkUserInfo(myData);
    const bool answer = co_await std::move(check);
    // A sign-in without a user ID is ended here, before the user number is read below, so the
    // report reflects the state after signing out.
    if (answer && AuthManager::isSignin() && AuthManager::userID().isEmpty()) {
        auto out = AuthManager::signOut(myData);
        co_await std::move(out);
    }
    if (AuthManager::userNo() < 1)
        Reports::introWithoutUserInfo();
    co_return answer;
}

// Asks first for the current programmes of all channels in one request, and falls back to a
// channel's whole schedule only where the current time still has the default slot.
QCoro::Task<void> RouteSplashController::fetchProgramNowInfo() const
{
    const toolkit::AppContext services = m_context;
    ProgramInfoDataManager &programs = services.get<ProgramInfoDataManager>();
    const int region = services.get<StationManager>().currentStationIndex();
    auto now = programs.fetchNowProgramByChannel(region);
    co_await std::move(now);
    for (int channel = 0; channel < 3; ++channel) {
        if (!isDefaultSlotNow(programs, channel))
            continue;
        // Fetched anew for each channel, as the requests in this loop may change the tables. A
        // missing table gives an empty schedule in the log.
        const QList<ChannelTimeTable> &tables = programs.channelTimeTables();
        const QString schedule = channel < tables.size() ? scheduleText(tables.at(channel)) : QString();
        Logger::critical(kTag, QStringLiteral("프로그램 데이터 다운로드 실패. 전체 프로그램 데이터를 다운로드합니다. "
                                              "실제 다운로드된 데이터는 아래에서 확인 바랍니다\n")
                                   + schedule);
        auto all = programs.fetchAllProgram(channel, region);
        co_await std::move(all);
        // Looks again after the full download. If channel 0 still has the default slot, the loop
        // ends and channels 1 and 2 are not examined.
        if (isDefaultSlotNow(programs, channel)) {
            Logger::critical(kTag, QStringLiteral("전체 프로그램 데이터 다운로드 실패. "));
            break;
        }
    }
}

QCoro::Task<void> RouteSplashController::fetchMainAudio() const
{
    // applyAppInfo() may raise this flag, so the application information has to be checked before
    // this step.
    if (!AppManager::isNoAdMode) {
        auto list = AdverService::mainAudio();
        co_await std::move(list);
    }
}

void RouteSplashController::downloadTermBanner() const
{
    ProgramInfoDataManager &programs = m_context.get<ProgramInfoDataManager>();
    const int channel = m_context.get<StationManager>().currentChannelIndex();
    toolkit::fireAndForget(programs.downloadTermBanner(channel), QString::fromLatin1(kTag));
}

QCoro::Task<void> RouteSplashController::fetchPodcast() const
{
    const toolkit::AppContext services = m_context;
    ProgramInfoDataManager &programs = services.get<ProgramInfoDataManager>();
    auto banners = programs.updatePodcastBanner();
    co_await std::move(banners);
    auto recommends = programs.updatePodcastRecommend();
    co_await std::move(recommends);
}

QCoro::Task<void> RouteSplashController::reprogramAlarms() const
{
    // Both calls share one handler: when the reprogramming throws, stopperFetch() is not reached.
    // The step still counts as passed.
    try {
        auto alarms = AlarmManager::alarmSplashReProgram();
        co_await std::move(alarms);
        auto stopper = AlarmManager::stopperFetch();
        co_await std::move(stopper);
    } catch (const std::exception &) {
        Logger::critical(kTag, QStringLiteral("AlarmManager init failed"));
    }
}

QCoro::Task<bool> RouteSplashController::isInternetReachable() const
{
    const toolkit::AppContext services = m_context;
    auto probed = services.get<ConnectivityManager>().isConnectionSuccess();
    const QString reachable = co_await std::move(probed);
    // Any answer other than "SUC" counts as unreachable.
    co_return reachable == QLatin1String("SUC");
}

// Repeats the request until a successful answer carries a value, and returns nothing when no try
// brought one.
QCoro::Task<std::optional<QJsonObject>> RouteSplashController::appInfo(int tries, qint64 pauseMs) const
{
    AppInfoService::Answer response;
    for (int attempt = 0; attempt < tries; ++attempt) {
        auto request = AppInfoService::fetch();
        response = co_await std::move(request);
        if (response.success && response.value)
            break;
        // The pause follows every try that did not succeed, the last one included: 3 tries with
        // 1000 ms that all fail spend 3000 ms in pauses.
        auto pause = platform::scheduler().sleep(pauseMs);
        co_await std::move(pause);
    }
    // An answered call always carries its reply.
    std::optional<QJsonObject> reply;
    if (response.success)
        reply = response.value;
    co_return reply;
}

bool RouteSplashController::showsIntroAds() const
{
    // Reloaded first, so that the flag is read from the store's present content.
    platform::preferences().reload();
    const std::optional<bool> skipAd = SettingRegister::alarmSkipAd.stored();
    Logger::debug(kAdPageTag, QStringLiteral("initState / alarmSkipAd ? ") + (skipAd ? boolText(*skipAd) : QStringLiteral("null")));
    // A flag that was never stored counts as false, so the advertisements are shown unless it is
    // true or the no-ad mode is on.
    return !AppManager::isNoAdMode && !skipAd.value_or(false);
}

// Makes the skip count once: with the flag removed, showsIntroAds() finds nothing stored. It
// therefore belongs after that call, not before it.
void RouteSplashController::forgetAlarmSkipAd() const
{
    SettingRegister::alarmSkipAd.remove();
}

// The videos are requested only after the images have arrived, and an exception from either
// request reaches the caller in place of a half-filled answer.
QCoro::Task<RouteSplashController::IntroAds> RouteSplashController::introAds() const
{
    RouteSplashController::IntroAds ads;
    auto imageList = AdverService::introImages(1);
    ads.images = co_await std::move(imageList);
    auto videoList = AdverService::introVideos();
    ads.videos = co_await std::move(videoList);
    co_return ads;
}

// The state becomes normal without waiting for the simple mode, whose reading runs on by itself
// and may finish after this returns.
void RouteSplashController::finishStart() const
{
    AppManager::setAppRunningState(AppRunningState::normal);
    toolkit::fireAndForget(m_context.get<AppSettingManager>().getSimpleMode(), QString::fromLatin1(kAdPageTag));
}
