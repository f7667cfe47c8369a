// The schedule half of ProgramInfoDataManager: the three channels' day schedules of the
// current region, the now-and-next lists that patch them, the day-change check and the
// banner lists.

#include "app/apis/api_info_cache_adver_term_sub_banner.h"
#include "app/apis/api_info_cache_podcast_banner.h"
#include "app/apis/api_info_cache_podcast_recommend.h"
#include "app/apis/api_info_cache_prog_now.h"
#include "app/apis/api_info_cache_program.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_cache_data_api.h"
#include "app/managers/manager_isolate.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_real_time.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace {

// Fills the three channel tables in two ways: a full fetch replaces a channel's table, while a
// now-and-next list, fetched here or received as a record, is handed to the table already held.
// Listeners are told after the frame, and the loops over channels notify once at their end. A
// periodic check compares the recorded time of the last stored full schedule with today and, when
// the dates differ, refetches under m_stationLock, the lock that station changes also take. Banner
// lists go through one shared helper that swaps the held list. Coroutines that touch members after
// waiting hold a QPointer and test it first, because the object can be destroyed while they are
// suspended.
const QString kTag = QStringLiteral("ProgramInfoDataManager");

// True for an empty list as well, so callers test for emptiness separately.
bool allNamed(const QList<ModelProgram> &programs)
{
    return std::all_of(programs.cbegin(), programs.cend(), [](const ModelProgram &p) { return !p.pName.isEmpty(); });
}

bool isChannel(int channel)
{
    return channel >= 0 && channel < ProgramInfoDataManager::kChannelCount;
}

// A banner list; a reply that cannot be read gives an empty list, as a failed request does.
template<typename Item, typename Api, typename... Args>
QCoro::Task<QList<Item>> bannerList(Args... args)
{
    try {
        Api api;
        auto request = api.getList(args...);
        // Awaited inside the try block, so a failure raised after the suspension still reaches the
        // catch below, and api stays alive until the request ends.
        co_return co_await std::move(request);
    } catch (const std::exception &e) {
        Logger::warning(kTag, QStringLiteral("banner list unreadable: ") + QString::fromUtf8(e.what()));
    }
    co_return {};
}

} // namespace

// Exceptions derived from std::exception end here as a logged failure, so a caller looping over
// channels goes on to the next one. On failure the table already held stays as it was.
QCoro::Task<void> ProgramInfoDataManager::fetchAllProgram(int channel, int region, bool requestBuild)
{
    Logger::info(kTag, QStringLiteral("download prog ALL info station: %1 channel: %2").arg(region).arg(channel));
    QPointer<ProgramInfoDataManager> self(this);
    QList<ModelProgram> programs;
    try {
        APIInfoCacheProgram api;
        auto request = api.getList(channel, region);
        programs = co_await std::move(request);
    } catch (const std::exception &e) {
        // A reply without a readable list counts as a failed request.
        Logger::warning(kTag, QStringLiteral("programme list unreadable: ") + QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return;
    // The list is still empty when the request threw. The channel test guards the index below: 0
    // to 2 pass, -1 and 3 are refused.
    if (programs.isEmpty() || !allNamed(programs) || !isChannel(channel)) {
        Logger::error(kTag, QStringLiteral("해당 스테이션 : %1의 전체 프로그램 정보를 가져오는 데 실패했습니다.").arg(region));
        co_return;
    }
    m_channelTimeTables[channel] = ChannelTimeTable(programs);
    if (requestBuild)
        notifyListenersAfterFrame();
    // Reached only once a schedule is stored. A failed fetch leaves the recorded time alone, so it
    // does not count as today's fetch in needsDayFetch.
    AppManager::updateLastTimeFetchAllProgram();
}

QCoro::Task<void> ProgramInfoDataManager::fetchAllProgramByChannel(int region)
{
    QPointer<ProgramInfoDataManager> self(this);
    for (int channel = 0; channel < kChannelCount; ++channel) {
        // Passing false holds back the notification of each channel, so listeners rebuild once
        // after the loop instead of up to three times.
        auto fetching = fetchAllProgram(channel, region, false);
        co_await std::move(fetching);
        if (!self)
            co_return;
    }
    notifyListenersAfterFrame();
}

// Patches the table without notifying; that is left to the caller. A list with an unnamed
// programme is logged and dropped without throwing, unlike an empty one.
QCoro::Task<void> ProgramInfoDataManager::fetchNowProgram(int channel, int region)
{
    Logger::info(kTag, QStringLiteral("download prog Now info station: ") + QString::number(region));
    QPointer<ProgramInfoDataManager> self(this);
    APIInfoCacheProgNow api;
    auto request = api.getList(channel, region);
    const QList<ModelProgram> list = co_await std::move(request);
    if (!self)
        co_return;
    Logger::error(kTag, QStringLiteral("%1 채널의 프로그램 %2개를 호출합니다.").arg(channel).arg(list.size()));
    if (list.isEmpty())
        throw APIRequestFailed(api.tag(), APIErrorType::invalidResponse);
    if (!allNamed(list)) {
        Logger::error(kTag, QStringLiteral("해당 채널 : %1 의 Now + Next 프로그램 정보를 가져오는 데 실패했습니다.").arg(channel));
        co_return;
    }
    updatePartOfChannelTimeTable(channel, list);
}

QCoro::Task<void> ProgramInfoDataManager::fetchNowProgramByChannel(int region)
{
    QPointer<ProgramInfoDataManager> self(this);
    for (int channel = 0; channel < kChannelCount; ++channel) {
        // An exception from one channel leaves this loop: the channels after it are not requested
        // and the notification below is not reached, while channels already patched keep their new
        // data.
        auto fetching = fetchNowProgram(channel, region);
        co_await std::move(fetching);
        if (!self)
            co_return;
    }
    notifyListenersAfterFrame();
}

void ProgramInfoDataManager::updatePartOfChannelTimeTable(int channel, const QList<ModelProgram> &list)
{
    Logger::info(kTag, QStringLiteral("update updatePartOfChannelTimeTable"));
    if (isChannel(channel))
        m_channelTimeTables[channel].updateTable(list);
}

void ProgramInfoDataManager::onReceiveProgramNowData(QJsonObject map, int region, int channel)
{
    Logger::debug(kTag, QStringLiteral("onReceiveProgramNowData"));
    // The list is patched into the channel it was asked for, whatever channel is selected;
    // but the schedules are of one region, so a list of an earlier region is refused.
    if (m_currentStationIndex >= 0 && region != m_currentStationIndex) {
        Logger::critical(kTag, QStringLiteral("onReceiveProgramNowData socket wait update [currentCH : %1, oldCH : %2]")
                                   .arg(m_currentChannelIndex)
                                   .arg(channel));
        return;
    }
    QList<ModelProgram> list;
    // Logged when the list was read but holds no entries; an exception replaces it with its own
    // text.
    QString error = QStringLiteral("Bad state: No element");
    try {
        list = ModelProgram::listFromJson(map.value(QStringLiteral("ProgramList")), channel, region);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    // list.first() below needs at least one entry, and a failed parse also leaves the list empty.
    if (list.isEmpty()) {
        Logger::error(kTag, QStringLiteral("onReceiveProgramNowData sending IsolateMessage err : ") + error);
        return;
    }
    QVariantMap message = list.first().toJson().toVariantMap();
    IsolateManager::sendMessage(message);
    RealTimeManager::setCurrentProgram(list.first());
    RealTimeManager::setProgNowAndNextBySocket(list);
    updatePartOfChannelTimeTable(channel, list);
    notifyListenersAfterFrame();
}

QCoro::Task<void> ProgramInfoDataManager::downloadProgNow(int channel, int region)
{
    QPointer<ProgramInfoDataManager> self(this);
    auto request = CacheDataApiManager::requestStream(QStringLiteral("pc"), channel, region);
    const auto response = co_await std::move(request);
    // The region and channel of the request are passed on, so a reply that arrives after a region
    // change is recognised as stale there.
    if (self && response && response->success && response->value)
        onReceiveProgramNowData(*response->value, region, channel);
}

void ProgramInfoDataManager::startFetchProgramTimer()
{
    // A restart still pending would otherwise fire later and replace the timer set here.
    m_fetchProgramRestart.cancel();
    m_fetchProgramTimer = platform::scheduler().periodic(
        kDayCheckMs, [this] { onDayCheck(); }, this);
}

// Both timers have to go: a pending restart left alone would start the periodic check again.
void ProgramInfoDataManager::stopFetchProgramTimer()
{
    m_fetchProgramTimer.cancel();
    m_fetchProgramRestart.cancel();
}

// After a refetch, successful or not, the once-a-second check pauses for 5000 ms, so a failing
// request is not repeated on every tick.
void ProgramInfoDataManager::restartFetchProgramTimerLater()
{
    m_fetchProgramTimer.cancel();
    m_fetchProgramRestart = platform::scheduler().singleShot(
        kDayCheckRestartMs, [this] { startFetchProgramTimer(); }, this);
}

namespace {

// No full fetch yet, or none on the Korea date of today (the whole date: a month apart on
// the same day of the month is another day).
bool needsDayFetch()
{
    const auto &last = AppManager::lastTimeFetchAllProgram;
    return !last || last->date() != AppManager::currentDate().date();
}

} // namespace

void ProgramInfoDataManager::onDayCheck()
{
    // The timer keeps running in the background, so the first tick after the return notices a date
    // that changed meanwhile. A negative index means there is no region to fetch for.
    if (AppManager::appRunningState() == AppRunningState::background || m_currentStationIndex < 0)
        return;
    // A station change that is running refetches (or not) and restarts the check itself.
    if (!needsDayFetch() || m_stationLock.isLocked())
        return;
    // Stopped before the refetch starts, so no tick launches a second one; refetchForNewDay arms
    // the restart when it is done.
    stopFetchProgramTimer();
    toolkit::fireAndForget(refetchForNewDay(), kTag);
}

QCoro::Task<void> ProgramInfoDataManager::refetchForNewDay()
{
    QPointer<ProgramInfoDataManager> self(this);
    auto locking = m_stationLock.lock();
    // The guard lives until the coroutine ends, which keeps station changes waiting during the
    // whole refetch.
    const toolkit::AsyncLock::Guard guard = co_await std::move(locking);
    if (!self)
        co_return;
    // Asked again because whoever held the lock before may have fetched today's schedules already.
    // The region is also read only now, so it is the one that holder left.
    if (needsDayFetch()) {
        auto fetching = fetchAllProgramByChannel(m_currentStationIndex);
        co_await std::move(fetching);
        if (!self)
            co_return;
    }
    restartFetchProgramTimerLater();
}

template<typename Item>
QCoro::Task<void> ProgramInfoDataManager::storeList(QCoro::Task<QList<Item>> request, std::optional<QList<Item>> ProgramInfoDataManager::*field)
{
    QPointer<ProgramInfoDataManager> self(this);
    QList<Item> list = co_await std::move(request);
    if (!self)
        co_return;
    // An empty list is stored too, so a failed request replaces the banners held before.
    this->*field = std::move(list);
    notifyListenersAfterFrame();
}

QCoro::Task<void> ProgramInfoDataManager::downloadTermBanner(int channel)
{
    Logger::info(kTag, QStringLiteral("request downloadTermBanner"));
    // Not a coroutine itself: it hands the caller storeList's task, and the member pointer selects
    // the list to replace.
    return storeList(bannerList<ModelSubBanner, APIInfoCacheAdverTermSubBanner>(channel), &ProgramInfoDataManager::m_termBanners);
}

QCoro::Task<void> ProgramInfoDataManager::updatePodcastBanner()
{
    return storeList(bannerList<ModelPodcast, APIInfoCachePodcastBanner>(), &ProgramInfoDataManager::m_podcastBanners);
}

QCoro::Task<void> ProgramInfoDataManager::updatePodcastRecommend()
{
    return storeList(bannerList<ModelPodcast, APIInfoCachePodcastRecommend>(), &ProgramInfoDataManager::m_podcastRecommends);
}
