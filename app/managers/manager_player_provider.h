#pragma once

#include "app/desktop/desktop_audio_handler.h"
#include "platform/scheduler.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ConnectivityManager;
class DesktopFileManager;
class PlayerDialogPresenter;
class StationManager;

// What the player is playing: a channel's live stream with time-shift, or a podcast
// episode or recorded file.
enum class PlayerMode {
    radioStreaming,
    podcastPlayer
};

// "PlayerMode." followed by the value's name.
QString toString(PlayerMode mode);

// The one player of the application. It plays the current channel's live stream with
// time-shift (listening behind live, as far back as the "?DVR" stream reaches), podcast
// episodes and recorded files through its audio handler, and every 200 ms recomputes the
// moment being heard and notifies its listeners. All times are on the Korea clock in
// milliseconds since the epoch. A live stream that the audio handler could not open again
// shows the playback-failure dialog, which closes by itself once the handler's later tries
// bring the stream back; these and a recording that stopped on its own notify the
// listeners at once. A stream the handler opened again after it stopped on its own (a
// stall, an engine failure) keeps the listener as far behind live as before: only the
// listener's pause, toLive and a new source return to live. When the moment to go on from
// has left the time-shift window meanwhile, playback goes on from the window's oldest
// moment and the listener is told (kTimeShiftWindowLeftText).
class PlayerProvider : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    using OnEnd = std::function<void()>;
    using OnairProgramIdReader = std::function<int()>;

    static constexpr qint64 kLiveOffsetMs = 12000;    // the offset behind live at live
    static constexpr qint64 kTimeShiftFromMs = 15000; // playback counts as live below this
    static constexpr qint64 kTickMs = 200;
    static constexpr qint64 kCheckStopGuardMs = 2000;
    static constexpr qint64 kPodcastEndMarginMs = 750;
    // How near the podcast position sought the engine's report must be to count as there.
    static constexpr qint64 kPodcastLandedMs = 3000;
    static const QString kTimeShiftSuffix; // "?DVR"
    static const QString kStopRecordingQuestion;
    static const QString kPlaybackFailureText;
    static const QString kStreamLostReason; // the failure dialog's reason for a live stream that stays away
    // Told when a recording stops on its own: its file could not be written, or it stopped
    // otherwise (its source ended or failed); kRecordingKeptText follows when a file was kept.
    static const QString kRecordingNotWritableText;
    static const QString kRecordingStoppedText;
    static const QString kRecordingKeptText;
    // Told when the listener stops a recording that holds too little audio to be kept.
    static const QString kRecordingTooShortText;
    // Told when a recording the listener stopped holds clearly less than the time recorded:
    // %1 the seconds recorded, %2 those held.
    static const QString kRecordingShortText;
    static const QString kTimeShiftWindowLeftText;

    // The audio handler it makes plays through the platform's media engine, stops for the
    // connectivity service and records into the file manager's folder.
    PlayerProvider(StationManager &stationManager, ConnectivityManager &connectivity, DesktopFileManager &files,
                   QObject *parent = nullptr);
    ~PlayerProvider() override;

    // The dialog layer; log-only until the application installs its dialogs.
    void setDialogPresenter(std::shared_ptr<PlayerDialogPresenter> presenter);
    // The PID of the programme on air on the current channel, for the time-machine report;
    // 0 until the programme-on-air service is wired in.
    void setOnairProgramIdReader(OnairProgramIdReader reader);

    QCoro::Task<void> init();
    QCoro::Task<void> onStationChange();
    // initPosition in whole seconds.
    QCoro::Task<void> setSrc(QString url, std::optional<int> initPosition = std::nullopt, PlayerMode mode = PlayerMode::radioStreaming,
                             OnEnd onEnd = {}, std::optional<PlayingContentInfo> playingContentInfo = std::nullopt);
    QCoro::Task<void> play();
    QCoro::Task<void> pause();
    QCoro::Task<void> toLive();
    QCoro::Task<void> seekTo(qint64 targetTime, std::optional<qint64> limitTime = std::nullopt);
    void afterTo(qint64 step, std::optional<qint64> limitTime = std::nullopt);
    void beforeTo(qint64 step, std::optional<qint64> limitTime = std::nullopt);
    void toStart(qint64 limitTime);
    QCoro::Task<void> checkStop();
    void setToLiveTask(std::chrono::milliseconds delay);
    void resetToLiveTask();
    // The audio handler's answer (DesktopAudioHandler::kRecordStarted and the others).
    QCoro::Task<int> startRecord(QString name);
    QCoro::Task<void> stopRecord();
    void setVolume(double volume);
    QCoro::Task<bool> showCheckStopRecordingDialog();
    void onError(const QString &reason);
    QCoro::Task<void> dispose();

    // "HH:MM:SS".
    static QString toStr(std::chrono::milliseconds duration);

    bool isPlaying() const;
    bool isPlayingUrl(const QString &url) const;
    std::chrono::milliseconds duration() const;
    std::chrono::milliseconds position() const;
    PlayerProcessingState processingState() const;
    // The Korea time of day of the moment being heard.
    std::chrono::milliseconds widgetTimeIn24H() const;
    QString currentTitle() const;
    QString currentSubTitle() const;
    QString currentThumb() const;

    StationManager &stationManager() const { return m_stationManager; }
    DesktopAudioHandler *audioHandler() const { return m_audioHandler.get(); }
    bool handlerInitialized() const { return m_handlerInitialized; }
    qint64 positionTime() const { return m_positionTime; }
    qint64 secTimedMachine() const { return m_secTimedMachine; }
    PlayerMode mode() const { return m_mode; }
    bool isTimeMachine() const { return m_isTimeMachine; }
    bool isCheckingStop() const { return m_isCheckingStop; }
    const OnEnd &onEnd() const { return m_onEnd; }
    bool isToLiveArmed() const { return m_toLiveTimer.isActive(); }
    // Whether it recomputes the moment being heard and notifies every kTickMs.
    bool isTickRunning() const { return m_progressTimer.isActive(); }

private:
    void tick(PlayerMode modeOfSource);
    // Notifies the listeners; a listener's exception is caught and answered, as it must not
    // leave a timer or a signal.
    std::optional<QString> notifyCatching();
    void notifyFromEvent();
    void onPauseHook();
    // The live source was opened again at its newest part after it stopped on its own.
    void onLiveSourceReopened();
    // Where the reopened time-shift stream is to be sought, once it can be: as far behind
    // live as before, or its oldest moment; nothing when the listener left time-shift.
    std::optional<std::chrono::milliseconds> reopenedTimeShiftPosition();
    // The engine position in a time-shift stream of window ms that lies offset ms behind
    // live.
    static qint64 timeShiftPosition(qint64 window, qint64 offset);
    // Opens (once) and seeks the stream for the newest offset behind live, again while a step
    // pressed meanwhile moved it.
    QCoro::Task<void> applyNewestOffset();
    // Where a podcast step starts: the position last sought until the engine reports it,
    // else the position.
    qint64 podcastStepBase() const;
    // Drops the podcast position sought once the engine reports it.
    void forgetPodcastTargetWhenReached();
    static qint64 now();
    static QString withoutTimeShift(QString url);

    StationManager &m_stationManager;
    ConnectivityManager &m_connectivity;
    DesktopFileManager &m_files;
    std::shared_ptr<PlayerDialogPresenter> m_dialogs;
    OnairProgramIdReader m_onairProgramId;

    std::unique_ptr<DesktopAudioHandler> m_audioHandler;
    bool m_handlerInitialized = false;
    qint64 m_positionTime;
    qint64 m_secTimedMachine = kLiveOffsetMs;
    PlayerMode m_mode = PlayerMode::radioStreaming;
    bool m_isCheckingStop = false;
    OnEnd m_onEnd;
    OnEnd m_savedOnEnd;
    bool m_isTimeMachine = false;
    platform::ScheduledTimer m_progressTimer;
    platform::ScheduledTimer m_toLiveTimer;
    std::optional<qint64> m_toLiveArmedOffset;
    platform::ScheduledTimer m_checkStopGuard;
    // The seek of the stream under way (0: none), counted so that one left behind by a new
    // source does not end its successor's; each new source has a number of its own.
    quint64 m_seekRuns = 0;
    quint64 m_runningSeek = 0;
    quint64 m_sourceNumber = 0;
    // The time-shift window the newest offset was taken in.
    qint64 m_seekWindow = 0;
    // The offset the time-shift stream was last sought to.
    qint64 m_soughtOffset = 0;
    // A podcast position sought that the engine has not reported yet.
    std::optional<qint64> m_podcastTarget;
};
