/*
 * Keeps the live records of the current channel, its programme now and the region's schedules in
 * step with the station and with how far behind live the listener is. A stream arrives by HTTP
 * polling or by socket, as its switch says, and both ways end in the same onReceive methods, which
 * parse the JSON, hold the record and notify the listeners. Handlers carry the channel and region
 * they were registered for, and records of another station are refused by comparing these with the
 * current indices. onStationChanged sets those indices, one call at a time under a lock;
 * updateLiveConnection later connects or disconnects the streams.
 */
#include "app/managers/manager_program_info_data.h"

#include "app/managers/manager_app.h"
#include "app/managers/manager_cache_data_api.h"
#include "app/managers/manager_healty_check_service.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_socket.h"
#include "app/managers/manager_station.h"
#include "app/utils/int_extension.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"
#include "platform/wall_clock.h"
#include "toolkit/fire_and_forget.h"

#include <QJsonDocument>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

const QString kTag = QStringLiteral("ProgramInfoDataManager");

using Receive = void (ProgramInfoDataManager::*)(QJsonObject, int, int);

// The four live streams of the current channel, with the application information's switch
// that sends each one over HTTP polling instead of the socket.
struct LiveStream
{
    // Matched again as text in dropHeldValue, and listed by hand in downloadLiveData and dispose.
    // A stream added to the table needs its id in those places too; dropHeldValue passes over an
    // id it does not know.
    const char *id;
    // A pointer, so each pass over the table reads the switch as it stands then and not as it was
    // when the table was initialised.
    const bool *webOnly;
    Receive receive;
};

const LiveStream kLiveStreams[] = {
    {"vr", &AppManager::webOnlyVisibleRadio, &ProgramInfoDataManager::onReceiveVisibleRadioData},
    {"os", &AppManager::webOnlyOnAirSong, &ProgramInfoDataManager::onReceiveOnairSongData},
    {"p", &AppManager::webOnlyPoll, &ProgramInfoDataManager::onReceivePollData},
    {"nn", &AppManager::webOnlyNew, &ProgramInfoDataManager::onReceiveNewData},
};

// Kept out of kLiveStreams on purpose of use: connecting and disconnecting the live streams loops
// over that table, so the programme now stays registered while the listener is behind live.
const QString kProgramNowId = QStringLiteral("pc");

// Nothing for malformed text and also for valid JSON that is no object, such as an array. "{}"
// does give a map, an empty one, which the receivers take as carrying no record.
std::optional<QJsonObject> decodeMap(const QString &text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// Turns an exception of fromJson into "no record", so that one malformed answer does not escape
// into the socket or polling callback that delivered it.
template<typename Model>
std::optional<Model> readRecord(const char *operation, const QJsonObject &map)
{
    try {
        return Model::fromJson(map);
    } catch (const std::exception &e) {
        Logger::warning(kTag, QString::fromLatin1(operation) + QStringLiteral(" unreadable record: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

// hhmm holds clock digits, hours times 100 plus minutes. They are added to midnight as a duration,
// so hours past 24 run into the next day: 2500 is 01:00 tomorrow.
QDateTime koreaMidnightPlus(qint64 hhmm)
{
    return AppManager::currentDateWithoutCurrentTime().addSecs(std::chrono::seconds(IntExtension::roziziTime(hhmm)).count());
}

} // namespace

ProgramInfoDataManager::ProgramInfoDataManager(SocketManager &socketManager, CacheDataApiManager &cacheDataApiManager,
                                               HealtyCheckService &healtyCheckService, PlayingTest isPlaying, QObject *parent)
    : toolkit::ChangeNotifier(parent)
    , m_socketManager(socketManager)
    , m_cacheDataApiManager(cacheDataApiManager)
    , m_healtyCheckService(healtyCheckService)
    , m_isPlaying(std::move(isPlaying))
{
    // Every channel index has a table, though an empty one, before the first fetch.
    for (int channel = 0; channel < kChannelCount; ++channel)
        m_channelTimeTables.append(ChannelTimeTable({}));
    startFetchProgramTimer();
}

ProgramInfoDataManager::~ProgramInfoDataManager() = default;

// The lock is held through the schedule fetch, so a second change waits and then compares itself
// with the indices the first one stored. force fetches the schedules and the banner again even for
// the same station.
QCoro::Task<void> ProgramInfoDataManager::onStationChanged(int channel, int region, bool force)
{
    // The object can be destroyed while the coroutine is suspended, so after each co_await this
    // pointer is tested before a member is touched.
    QPointer<ProgramInfoDataManager> self(this);
    auto locking = m_stationLock.lock();
    const toolkit::AsyncLock::Guard guard = co_await std::move(locking);
    if (!self)
        co_return;
    // Read only once the lock is held, so a call that waited goes by the state at its own turn.
    // Leaving here keeps the old indices, and the same station given later still counts as a
    // change.
    const AppRunningState state = AppManager::appRunningState();
    if (state == AppRunningState::init || state == AppRunningState::safe)
        co_return;
    Logger::info(kTag, QStringLiteral("onStationChanged, station: %1 => %2, ch: %3 => %4")
                           .arg(m_currentStationIndex)
                           .arg(region)
                           .arg(m_currentChannelIndex)
                           .arg(channel));

    if (force || region != m_currentStationIndex) {
        // The three schedules of a region are kept together: only a new region refetches.
        for (ChannelTimeTable &table : m_channelTimeTables)
            table.clearPrograms();
        stopFetchProgramTimer();
        auto fetching = fetchAllProgramByChannel(region);
        co_await std::move(fetching);
        if (!self)
            co_return;
        restartFetchProgramTimerLater();
    }

    // Done even while data requests are blocked; the block holds back only the four live streams
    // below.
    registerProgramNow(channel, region);
    // Must be worked out before the indices are overwritten at the end.
    const bool stationMoved = channel != m_currentChannelIndex || region != m_currentStationIndex;
    if (!m_healtyCheckService.dataReqBlocked())
        connectLiveServer(channel, region);
    else if (stationMoved)
        clearLiveData(); // what was downloaded belongs to the earlier channel or region
    // Depends on the channel alone, so a new region does not ask again. It runs detached and does
    // not keep the lock waiting.
    if (force || channel != m_currentChannelIndex)
        toolkit::fireAndForget(downloadTermBanner(channel), kTag);
    // isStale measures arriving data against these two, so the earlier station counts as current
    // until here. No co_await stands between the registrations above and this point; one put there
    // could let the new station's first payloads arrive while they are still refused as stale.
    m_currentChannelIndex = channel;
    m_currentStationIndex = region;
}

// The station is bound at registration, so a late response still says where it belongs. Mind the
// order: forStream takes channel before region, the receivers take region before channel, and as
// both are int the compiler would not notice a swap.
CacheDataItem ProgramInfoDataManager::pollingItem(const QString &id, int channel, int region, Receive receive)
{
    QPointer<ProgramInfoDataManager> self(this);
    return CacheDataItem::forStream(id, channel, region, m_isPlaying,
                                    [self, receive, channel, region](APIResponse<QJsonObject> response) -> QCoro::Task<void> {
                                        if (self && response.value)
                                            ((*self).*receive)(*response.value, region, channel);
                                        co_return;
                                    });
}

SocketBase::FailHandler ProgramInfoDataManager::socketFallback(const QString &id, int channel, int region, Receive receive)
{
    QPointer<ProgramInfoDataManager> self(this);
    // Asks once over HTTP for what the socket did not bring and feeds it to the same receiver. The
    // captures are read again after the co_await, so the handler object has to outlive the task it
    // returned.
    return [self, id, receive, channel, region]() -> QCoro::Task<void> {
        Logger::warning(kTag, QStringLiteral("SocketConnectTimeOut"));
        auto request = CacheDataApiManager::requestStream(id, channel, region);
        const auto response = co_await std::move(request);
        if (self && response && response->success && response->value)
            ((*self).*receive)(*response->value, region, channel);
    };
}

void ProgramInfoDataManager::registerProgramNow(int channel, int region)
{
    if (AppManager::webOnlyProgNow) {
        auto adding = m_cacheDataApiManager.addCacheDataApi(
            pollingItem(kProgramNowId, channel, region, &ProgramInfoDataManager::onReceiveProgramNowData));
        toolkit::fireAndForget(std::move(adding), kTag);
        return;
    }
    if (m_socketManager.serverIP().isEmpty()) {
        Logger::error(kTag, QStringLiteral("serverIP IS EMPTY"));
        return;
    }
    QPointer<ProgramInfoDataManager> self(this);
    SocketBase::DataHandler onData = [self, channel, region](qint32 tc, QString text) -> QCoro::Task<void> {
        Logger::info(kTag, QStringLiteral("new TC is ") + QString::number(tc));
        // An empty payload is skipped here, whereas onSocketPayload takes one as word that its
        // stream has no value now.
        if (!self || text.isEmpty())
            co_return;
        if (const auto map = decodeMap(text))
            self->onReceiveProgramNowData(*map, region, channel);
        else
            Logger::warning(kTag, QStringLiteral("programme now: the payload is not a JSON object"));
    };
    SocketItem item = SocketItem::forStream(kProgramNowId, channel, region, m_socketManager.serverIP(), std::move(onData),
                                            socketFallback(kProgramNowId, channel, region, &ProgramInfoDataManager::onReceiveProgramNowData),
                                            m_isPlaying);
    auto adding = m_socketManager.addSocket(std::move(item));
    toolkit::fireAndForget(std::move(adding), kTag);
}

void ProgramInfoDataManager::connectLiveServer(int channel, int region)
{
    // Done before anything is registered, so the earlier station's values do not stay on show
    // until the new streams deliver.
    clearLiveData();

    QList<CacheDataItem> polled;
    for (const LiveStream &stream : kLiveStreams) {
        if (*stream.webOnly)
            polled.append(pollingItem(QString::fromLatin1(stream.id), channel, region, stream.receive));
    }
    // The tasks go through m_liveStreams so that isLiveDataConnected can see a registration that
    // is still under way.
    if (!polled.isEmpty())
        m_liveStreams.add(m_cacheDataApiManager.addCacheDataApis(std::move(polled)), kTag);

    // The polled streams are already on their way here; only the sockets are left out. A socket
    // stream that is not registered makes isLiveDataConnected false once nothing is pending, so
    // the next onIsLiveChanged at live tries again.
    if (m_socketManager.serverIP().isEmpty()) {
        Logger::error(kTag, QStringLiteral("serverIP for sockets IS EMPTY"));
        return;
    }
    QPointer<ProgramInfoDataManager> self(this);
    std::vector<SocketItem> sockets;
    for (const LiveStream &stream : kLiveStreams) {
        if (*stream.webOnly)
            continue;
        const QString id = QString::fromLatin1(stream.id);
        const Receive receive = stream.receive;
        SocketBase::DataHandler onData = [self, id, receive, channel, region](qint32, QString text) -> QCoro::Task<void> {
            if (self)
                self->onSocketPayload(id, receive, channel, region, text);
            co_return;
        };
        sockets.push_back(SocketItem::forStream(id, channel, region, m_socketManager.serverIP(), std::move(onData),
                                                socketFallback(id, channel, region, receive), m_isPlaying));
    }
    if (!sockets.empty())
        m_liveStreams.add(m_socketManager.addSockets(std::move(sockets)), kTag);
}

// The held value is dropped before the text is decoded, so for the current station an empty text
// and one that is no JSON object both leave the stream without a value, and the listeners are
// told.
void ProgramInfoDataManager::onSocketPayload(const QString &id, Receive receive, int channel, int region, const QString &text)
{
    // A new payload replaces the held value, or says there is none. A listener of an earlier
    // channel or region leaves the current channel's value alone; its data is refused below.
    if (channel == m_currentChannelIndex && region == m_currentStationIndex)
        dropHeldValue(id);
    if (text.isEmpty()) {
        notifyListenersAfterFrame();
        return;
    }
    const auto map = decodeMap(text);
    if (!map) {
        Logger::warning(kTag, id + QStringLiteral(": the payload is not a JSON object"));
        notifyListenersAfterFrame();
        return;
    }
    (this->*receive)(*map, region, channel);
}

void ProgramInfoDataManager::dropHeldValue(const QString &id)
{
    if (id == QLatin1String("vr")) {
        m_visibleRadio.reset();
        // A record still waiting to open goes too; its timer would otherwise bring it in after the
        // server had replaced or withdrawn it.
        cancelVisibleRadioTimers();
    } else if (id == QLatin1String("os")) {
        m_onairSong.reset();
    } else if (id == QLatin1String("p")) {
        m_poll.reset();
    } else if (id == QLatin1String("nn")) {
        m_newNotice.reset();
    }
}

void ProgramInfoDataManager::disconnectLiveServer()
{
    clearLiveData();
    m_liveStreams.remove();
}

void ProgramInfoDataManager::removeLiveStreams()
{
    // Each stream is taken from the manager its switch names, the same test by which
    // connectLiveServer places it.
    for (const LiveStream &stream : kLiveStreams) {
        const QString id = QString::fromLatin1(stream.id);
        if (*stream.webOnly)
            m_cacheDataApiManager.removeCacheDataApi(id);
        else
            m_socketManager.removeSocket(id);
    }
}

void ProgramInfoDataManager::clearLiveData()
{
    // Stands before the test below because a visible radio still waiting to open is not held yet
    // and would be missed by it.
    cancelVisibleRadioTimers();
    // With nothing held there is nothing to announce, so repeated calls, as for a regional
    // programme in updateLiveConnection, do not notify the listeners each time.
    if (!m_onairSong && !m_visibleRadio && !m_poll && !m_newNotice)
        return;
    Logger::info(kTag, QStringLiteral("clearLiveData "));
    m_onairSong.reset();
    m_visibleRadio.reset();
    m_poll.reset();
    m_newNotice.reset();
    // The screens showing these values (the live icons) follow.
    notifyListenersAfterFrame();
}

bool ProgramInfoDataManager::isLiveDataConnected() const
{
    // A registration under way counts as connected; otherwise a second call arriving meanwhile
    // would clear the data and register everything again.
    if (m_liveStreams.isPending())
        return true;
    // All four have to be registered: with "vr", "os" and "p" present and "nn" missing the answer
    // is false.
    return std::all_of(std::begin(kLiveStreams), std::end(kLiveStreams), [this](const LiveStream &stream) {
        const QString id = QString::fromLatin1(stream.id);
        return *stream.webOnly ? m_cacheDataApiManager.isRegistered(id) : m_socketManager.isRegistered(id);
    });
}

// Acts only on a difference between what is wanted and what is connected, so calling it again with
// the same values leaves the held records alone. In a state other than normal or background the
// streams are ended even at live.
void ProgramInfoDataManager::onIsLiveChanged(int channel, bool live, int region)
{
    if (channel == -1 || region == -1)
        return;
    const AppRunningState state = AppManager::appRunningState();
    const bool running = state == AppRunningState::normal || state == AppRunningState::background;
    if (running && live) {
        if (!isLiveDataConnected())
            connectLiveServer(channel, region);
    } else if (isLiveDataConnected()) {
        disconnectLiveServer();
    }
}

// Only the start of a block acts. After it ends, the next updateLiveConnection or onStationChanged
// connects again, as both ask for the block themselves.
void ProgramInfoDataManager::onDataReqBlockedChanged(bool blocked)
{
    if (blocked && isLiveDataConnected())
        disconnectLiveServer();
}

bool ProgramInfoDataManager::isStale(const char *operation, int region, int channel) const
{
    if (channel == m_currentChannelIndex && region == m_currentStationIndex)
        return false;
    // Only the channels are printed, so when the region alone differs both numbers are the same.
    Logger::critical(kTag, QString::fromLatin1(operation)
                               + QStringLiteral(" socket wait update [currentCH : %1, oldCH : %2]").arg(m_currentChannelIndex).arg(channel));
    return true;
}

template<typename Model>
void ProgramInfoDataManager::receiveRecord(const char *operation, const QJsonObject &map, int region, int channel,
                                           std::optional<Model> &held)
{
    // An empty map stores nothing and so needs no station check, but the listeners are still
    // notified: on the socket path the old value has just been dropped. An unreadable record
    // leaves the held one as it is and notifies nobody.
    if (!map.isEmpty()) {
        if (isStale(operation, region, channel))
            return;
        std::optional<Model> record = readRecord<Model>(operation, map);
        if (!record)
            return;
        held = std::move(record);
    }
    notifyListenersAfterFrame();
}

void ProgramInfoDataManager::onReceiveOnairSongData(QJsonObject map, int region, int channel)
{
    receiveRecord("onReceiveOnairSongData", map, region, channel, m_onairSong);
}

void ProgramInfoDataManager::onReceivePollData(QJsonObject map, int region, int channel)
{
    receiveRecord("onReceivePollData", map, region, channel, m_poll);
}

void ProgramInfoDataManager::onReceiveNewData(QJsonObject map, int region, int channel)
{
    receiveRecord("onReceiveNewData", map, region, channel, m_newNotice);
}

// A record without times is held at once and has no closing, one whose opening has passed is held
// until its closing, and a later one waits on the open timer. For 2330 to 0100 received at 22:00,
// it is held from 23:30 and dropped at 01:00.
void ProgramInfoDataManager::onReceiveVisibleRadioData(QJsonObject map, int region, int channel)
{
    if (map.isEmpty())
        return;
    if (isStale("onReceiveVisibleRadioData", region, channel))
        return;
    const std::optional<ModelVisibleRadio> record = readRecord<ModelVisibleRadio>("onReceiveVisibleRadioData", map);
    if (!record)
        return;
    // This record replaces one that was waiting to open.
    m_visibleRadioOpenTimer.cancel();
    // Both have to be 0, since a start of 0 alone means midnight: 0 to 130 is a record from 00:00
    // to 01:30.
    if (record->startTime == 0 && record->endTime == 0) {
        Logger::warning(kTag, QStringLiteral("ModelVisibleRadio startTime, endTime is Empty"));
        holdVisibleRadio(*record, std::nullopt);
        notifyListenersAfterFrame();
        return;
    }
    const QDateTime opening = koreaMidnightPlus(record->startTime);
    // An end before the start is on the next day: 2330 to 0100 closes at 25:00. The server's
    // end may be any int: the day is added in 64 bits.
    const qint64 end = record->endTime;
    const QDateTime closing = koreaMidnightPlus(record->endTime < record->startTime ? end + 2400 : end);
    if (opening < AppManager::currentDate()) {
        holdVisibleRadio(*record, closing);
        notifyListenersAfterFrame();
        return;
    }
    // The record held until then keeps its own closing. Opening and closing are times of
    // day: they keep to the wall clock when it is set meanwhile.
    m_visibleRadioOpenTimer = platform::atWallClock(
        opening.toMSecsSinceEpoch(),
        [this, radio = *record, closing] {
            // No station check is needed: a change of station passes through clearLiveData, which
            // cancels this timer.
            holdVisibleRadio(radio, closing);
            notifyListenersAfterFrame();
        },
        this);
}

void ProgramInfoDataManager::holdVisibleRadio(const ModelVisibleRadio &record, std::optional<QDateTime> closing)
{
    m_visibleRadio = record;
    // The closing belonged to the record just replaced. Left running, one set for 21:00 would
    // remove a new record that lasts until 22:00.
    m_visibleRadioCloseTimer.cancel();
    // Without a closing the record stays until another replaces it or the live data is cleared.
    if (!closing)
        return;
    m_visibleRadioCloseTimer = platform::atWallClock(
        closing->toMSecsSinceEpoch(),
        [this] {
            m_visibleRadio.reset();
            notifyListenersAfterFrame();
        },
        this);
}

void ProgramInfoDataManager::cancelVisibleRadioTimers()
{
    m_visibleRadioOpenTimer.cancel();
    m_visibleRadioCloseTimer.cancel();
}

// Fetches the four streams once over HTTP, whatever their switches say, and registers nothing. The
// requests run one after another and each record shows as soon as it is in; if the station changes
// midway, the remaining records are refused as stale.
QCoro::Task<void> ProgramInfoDataManager::downloadLiveData(int channel, int region)
{
    Logger::info(kTag, QStringLiteral("request ALL downloadLiveData"));
    clearLiveData();
    QPointer<ProgramInfoDataManager> self(this);
    const std::pair<const char *, Receive> order[] = {
        {"p", &ProgramInfoDataManager::onReceivePollData},
        {"nn", &ProgramInfoDataManager::onReceiveNewData},
        {"vr", &ProgramInfoDataManager::onReceiveVisibleRadioData},
        {"os", &ProgramInfoDataManager::onReceiveOnairSongData},
    };
    for (const auto &[id, receive] : order) {
        auto request = CacheDataApiManager::requestStream(QString::fromLatin1(id), channel, region);
        const auto response = co_await std::move(request);
        if (!self)
            co_return;
        if (response && response->success && response->value)
            (this->*receive)(*response->value, region, channel);
    }
    // Reaches the listeners even when none of the four requests brought a record.
    notifyListenersAfterFrame();
}

void ProgramInfoDataManager::dispose()
{
    for (const QString &id : {kProgramNowId, QStringLiteral("vr"), QStringLiteral("os"), QStringLiteral("p"), QStringLiteral("nn")})
        m_socketManager.removeSocket(id);
    stopFetchProgramTimer();
    cancelVisibleRadioTimers();
}

void ProgramInfoDataManager::update(const StationManager &stations)
{
    // Returns without waiting for the change to finish; calls in quick succession queue on the
    // lock in onStationChanged.
    toolkit::fireAndForget(onStationChanged(stations.currentChannelIndex(), stations.currentStationIndex()), kTag);
}

void ProgramInfoDataManager::updateDataReqBlocked()
{
    onDataReqBlockedChanged(m_healtyCheckService.dataReqBlocked());
}

void ProgramInfoDataManager::updateLiveConnection(const PlayerProvider &player, const StationManager &stations,
                                                  const OnairProgramProvider &onair)
{
    // Nothing is connected during a block, and ending the streams then is the work of
    // onDataReqBlockedChanged.
    if (m_healtyCheckService.dataReqBlocked())
        return;
    // A regional programme has the live streams off even when the listener is at live.
    if (onair.isRegionalProgram()) {
        disconnectLiveServer();
        return;
    }
    // The offset at live is 12000 ms, below the limit of 15000, so the streams connect. A step 10
    // seconds back makes it 22000 and they are disconnected, as their records describe the moment
    // on air and not the one being heard. Exactly 15000 already counts as behind.
    onIsLiveChanged(stations.currentChannelIndex(), player.secTimedMachine() < PlayerProvider::kTimeShiftFromMs,
                    stations.currentStationIndex());
}
