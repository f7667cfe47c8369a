#pragma once

#include "app/managers/cache_data_item.h"
#include "app/managers/channel_time_table.h"
#include "app/managers/stream_registration.h"
#include "app/models/model_notice.h"
#include "app/models/model_podcast.h"
#include "app/models/model_poll.h"
#include "app/models/model_song.h"
#include "app/models/model_sub_banner.h"
#include "app/models/model_visible_radio.h"
#include "app/sockets/socket_base.h"
#include "platform/scheduler.h"
#include "toolkit/async_lock.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class CacheDataApiManager;
class HealtyCheckService;
class OnairProgramProvider;
class PlayerProvider;
class SocketManager;
class StationManager;

// What the broadcaster's servers say about the three channels: their day schedules (for the
// current region) and, for the channel and region being listened to, the live data: the song
// on air, the visible radio inside its time window, the live poll and the new-notice signal.
// Each live stream is polled over HTTP or checked over the socket protocol, as the
// application information's switches say. Data for a channel or region that is no longer
// current is dropped. Its notifications come after the frame.
class ProgramInfoDataManager : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    using PlayingTest = std::function<bool()>;

    static constexpr int kChannelCount = 3;
    static constexpr qint64 kDayCheckMs = 1000;
    static constexpr qint64 kDayCheckRestartMs = 5000;

    // isPlaying: whether the player plays; the on-air song and the programme now ask it.
    ProgramInfoDataManager(SocketManager &socketManager, CacheDataApiManager &cacheDataApiManager,
                           HealtyCheckService &healtyCheckService, PlayingTest isPlaying = {}, QObject *parent = nullptr);
    ~ProgramInfoDataManager() override;

    // ---- Live data ----

    // For a new channel or region (or with force): refetches the three schedules when the
    // region changed, registers the programme now and, unless data requests are blocked,
    // the live streams, and reloads the banners when the channel changed. Nothing while the
    // application starts or runs in safe mode. Changes are handled one after the other.
    QCoro::Task<void> onStationChanged(int channel, int region, bool force = false);
    // Clears the live data and registers the four live streams of the channel and region.
    void connectLiveServer(int channel, int region);
    // Clears the live data and removes the four live streams (also those still waiting to be
    // added, once they are).
    void disconnectLiveServer();
    // Drops the four live values (and the visible radio's pending window).
    void clearLiveData();
    // The four live streams are registered, or their registration waits for a scheduler's
    // running tick.
    bool isLiveDataConnected() const;
    // Connects while live and the application runs normally or in the background, else
    // disconnects.
    void onIsLiveChanged(int channel, bool live, int region);
    void onDataReqBlockedChanged(bool blocked);

    // One record of a stream for the channel and region it was asked for; an empty map only
    // notifies (the visible radio: nothing).
    void onReceiveOnairSongData(QJsonObject map, int region, int channel);
    void onReceivePollData(QJsonObject map, int region, int channel);
    void onReceiveNewData(QJsonObject map, int region, int channel);
    void onReceiveVisibleRadioData(QJsonObject map, int region, int channel);

    // One HTTP request per live stream, whatever the switches and the blocked flag say.
    QCoro::Task<void> downloadLiveData(int channel, int region);

    // Removes the socket items of this service and stops its timers.
    void dispose();

    // ---- What the root calls when the services it depends on change ----

    // The station changed: onStationChanged with its channel and region, not waited for.
    void update(const StationManager &stations);
    // onDataReqBlockedChanged with the heartbeat service's blocked flag.
    void updateDataReqBlocked();
    // The live rule: nothing while data requests are blocked; disconnected while a regional
    // programme is on air; otherwise connected exactly while playback is live.
    void updateLiveConnection(const PlayerProvider &player, const StationManager &stations, const OnairProgramProvider &onair);

    // ---- Schedules and banners ----

    QCoro::Task<void> fetchAllProgram(int channel, int region, bool requestBuild = true);
    QCoro::Task<void> fetchAllProgramByChannel(int region);
    // Throws when the request fails or the list is empty.
    QCoro::Task<void> fetchNowProgram(int channel, int region);
    QCoro::Task<void> fetchNowProgramByChannel(int region);
    void updatePartOfChannelTimeTable(int channel, const QList<ModelProgram> &list);
    void onReceiveProgramNowData(QJsonObject map, int region, int channel);
    QCoro::Task<void> downloadProgNow(int channel, int region);
    // The day-change check: once a second, refetches the schedules when no full fetch was
    // made on the Korea date of today.
    void startFetchProgramTimer();
    // A station change or the day change's refetch is running.
    bool isChangingStation() const { return m_stationLock.isLocked(); }
    QCoro::Task<void> downloadTermBanner(int channel);
    QCoro::Task<void> updatePodcastBanner();
    QCoro::Task<void> updatePodcastRecommend();

    // ---- State ----

    const QList<ChannelTimeTable> &channelTimeTables() const { return m_channelTimeTables; }
    const std::optional<ModelSong> &onairSong() const { return m_onairSong; }
    const std::optional<ModelVisibleRadio> &visibleRadio() const { return m_visibleRadio; }
    const std::optional<ModelPoll> &poll() const { return m_poll; }
    const std::optional<ModelNotice> &newNotice() const { return m_newNotice; }
    const std::optional<QList<ModelSubBanner>> &termBanners() const { return m_termBanners; }
    const std::optional<QList<ModelPodcast>> &podcastBanners() const { return m_podcastBanners; }
    const std::optional<QList<ModelPodcast>> &podcastRecommends() const { return m_podcastRecommends; }
    int currentChannelIndex() const { return m_currentChannelIndex; }
    int currentStationIndex() const { return m_currentStationIndex; }
    // A visible-radio window waits to open, or the held one waits to close.
    bool hasVisibleRadioTimer() const { return m_visibleRadioOpenTimer.isActive() || m_visibleRadioCloseTimer.isActive(); }

private:
    // A receive operation: map, region, channel.
    using Receive = void (ProgramInfoDataManager::*)(QJsonObject, int, int);

    void registerProgramNow(int channel, int region);
    // Takes the four live streams out of the schedulers their switches select.
    void removeLiveStreams();
    // The polling item of a stream; its replies go to receive.
    CacheDataItem pollingItem(const QString &id, int channel, int region, Receive receive);
    // A socket listener's HTTP fallback: one request for the stream, its reply to receive.
    SocketBase::FailHandler socketFallback(const QString &id, int channel, int region, Receive receive);
    // A live stream's socket payload: "" when the stream has no current data.
    void onSocketPayload(const QString &id, Receive receive, int channel, int region, const QString &text);
    // Drops the held value of a live stream ("vr", "os", "p", "nn").
    void dropHeldValue(const QString &id);
    // Replaces one of the banner lists with the list the request answers, and notifies.
    template<typename Item>
    QCoro::Task<void> storeList(QCoro::Task<QList<Item>> request, std::optional<QList<Item>> ProgramInfoDataManager::*field);
    template<typename Model>
    void receiveRecord(const char *operation, const QJsonObject &map, int region, int channel, std::optional<Model> &held);
    // Logs and answers true when the data is for another channel or region than the current.
    bool isStale(const char *operation, int region, int channel) const;
    // Holds a visible-radio record whose window is open, until its closing (if it has one).
    void holdVisibleRadio(const ModelVisibleRadio &record, std::optional<QDateTime> closing);
    void cancelVisibleRadioTimers();
    void onDayCheck();
    QCoro::Task<void> refetchForNewDay();
    void stopFetchProgramTimer();
    void restartFetchProgramTimerLater();

    SocketManager &m_socketManager;
    CacheDataApiManager &m_cacheDataApiManager;
    HealtyCheckService &m_healtyCheckService;
    PlayingTest m_isPlaying;

    QList<ChannelTimeTable> m_channelTimeTables;
    std::optional<ModelSong> m_onairSong;
    std::optional<ModelVisibleRadio> m_visibleRadio;
    std::optional<ModelPoll> m_poll;
    std::optional<ModelNotice> m_newNotice;
    std::optional<QList<ModelSubBanner>> m_termBanners;
    std::optional<QList<ModelPodcast>> m_podcastBanners;
    std::optional<QList<ModelPodcast>> m_podcastRecommends;
    int m_currentChannelIndex = -1;
    int m_currentStationIndex = -1;

    // The held record's closing and a newer record's opening; a new record, clearing and a
    // station change cancel them, so no window of an earlier record or channel fires later.
    platform::ScheduledTimer m_visibleRadioCloseTimer;
    platform::ScheduledTimer m_visibleRadioOpenTimer;
    platform::ScheduledTimer m_fetchProgramTimer;
    platform::ScheduledTimer m_fetchProgramRestart;
    StreamRegistration m_liveStreams{[this] { removeLiveStreams(); }};
    // Station changes and the day change's refetch run one at a time, so a slower earlier
    // change never overwrites a later one.
    toolkit::AsyncLock m_stationLock;
};
