#pragma once

#include "platform/connectivity.h"
#include "platform/media_engine/media_engine.h"
#include "platform/scheduler.h"
#include "toolkit/completer.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ConnectivityManager;
class DesktopFileManager;

// What the audio player is doing, for the player service and the screens.
enum class PlayerProcessingState {
    idle,
    loading,
    buffering,
    ready,
    completed,
    error
};

// The now-playing texts of a source.
struct PlayingContentInfo
{
    std::optional<QString> title;    // default "VAV dod"
    std::optional<QString> subTitle; // default "팟캐스트 / 다시듣기 청취 중"
    std::optional<QString> thumb;    // default ""
};

// The audio player of the media engine (player id 0, without video) for the player service:
// opens a source, plays, pauses, stops and seeks it, keeps the now-playing texts and the
// volume ("VolumeForDesktop"), and records the current source into an MP3 file of the
// recordings folder. Everything runs on the UI event loop.
//
// Sources: an http or https address is opened from the network; any other address with a
// scheme is refused with a log line; a local path is opened only when it lies in the
// recordings folder or the listener chose it (allowListenerChosenFile).
//
// A live source that ends or fails while the listener wants it playing (it was opened or
// played, and not paused or stopped since) is opened again after each pause of
// kReopenPausesMs, each try logged (and told by liveSourceReopened, as it starts at its
// newest part and not where it was heard); the tries count afresh once it plays again. A live
// source whose position has not moved for kStallMs counts as stopped too: a stream that
// stalls may never report an end. When the last of those tries fails too,
// liveSourceFailed reports it, and the tries go on quietly, with pauses growing up to
// kLongestReopenPauseMs, for kQuietTriesMs; a try waiting runs at once when the
// connectivity service reports a connection. Once the stream plays again after that report,
// liveSourceRecovered says so. When the quiet tries run out, the engine is stopped.
//
// A recording ends whenever its recorder stops, on its own or by stopRecord; a file that
// received nothing, or less audio than kShortestRecordingMs, is removed. The recorder of a live stream starts where the player plays
// and runs ahead of it by what it buffers at once, so its file is cut to the time the
// recording lasted.
class DesktopAudioHandler : public QObject
{
    Q_OBJECT
public:
    using PauseHook = std::function<void()>;
    static constexpr int kPlayerId = 0;
    static constexpr std::chrono::seconds kLiveStreamDuration{9000};
    static constexpr std::array<qint64, 3> kReopenPausesMs{1000, 2000, 4000};
    static constexpr qint64 kLongestReopenPauseMs = 30000;
    static constexpr qint64 kQuietTriesMs = 10 * 60 * 1000;
    static constexpr qint64 kStallMs = 10000;
    // While the listener wants a live source playing, the wall clock is read against the time
    // passing every kWallClockWatchMs; set back by more than kWallClockStepBackMs, the source
    // is opened again (told by liveSourceReopened, which brings a time-shift stream back to
    // the listener's offset behind live). A step forward and the clock's slow corrections
    // change nothing.
    static constexpr qint64 kWallClockWatchMs = 2000;
    static constexpr qint64 kWallClockStepBackMs = 2000;
    // The least audio a kept recording holds. A recording stopped within a moment of its start
    // (a second press of record that came too late to be taken for a double click, a source
    // that ended at once) holds a fraction of a word, nothing a listener would play back; a
    // second is well past the longest double-click interval a desktop offers and still far
    // below anything recorded on purpose.
    static constexpr double kShortestRecordingMs = 1000;
    // A kept recording of a live stream whose audio falls short of the time it was recorded
    // by more than this is told: the stream did not carry every second meanwhile. Less is
    // the width of the engine's first blocks and the last frame.
    static constexpr qint64 kRecordingShortfallMs = 2000;

    DesktopAudioHandler(PauseHook onPauseHook, platform::IMediaEngine &engine, ConnectivityManager &connectivity,
                        DesktopFileManager &files, QObject *parent = nullptr);
    ~DesktopAudioHandler() override;

    // Obtains the preferences store (on the next turn of the event loop) and applies the
    // stored volume; started by the constructor.
    QCoro::Task<void> initVolume();
    // The stored volume, else the engine's current volume.
    double getVolume() const;
    // Clamps into [0, 1], stores it when the store is there and applies it.
    void setVolume(double volume);
    // The volume unmuting gives until the first mute.
    static constexpr double kDefaultVolumeBeforeMute = 0.5;
    // Mutes a sounding player, keeping its volume, or unmutes a muted one to the volume kept
    // at the last mute. Both act on the engine player alone, so neither is stored. Every
    // volume control of this player mutes and unmutes here: whichever muted it, each one
    // unmutes it to the same volume.
    void muteUnmute();
    double volumeBeforeMute() const { return m_volumeBeforeMute; }
    // The same on any engine player, with the volume before its mute kept in volumeBeforeMute.
    static void muteUnmute(platform::IMediaPlayer &player, double &volumeBeforeMute);

    QCoro::Task<void> prepareAudioContent(QString url, bool isLive, std::optional<PlayingContentInfo> playingContentInfo = {});
    QCoro::Task<void> play();
    QCoro::Task<void> pause();
    QCoro::Task<void> stop();
    // Seeks now when the source is seekable, else at the first moment it becomes seekable;
    // completes when the seek is made, or when a new source or a stop makes it moot. A file or
    // an episode played to its end is opened again (and plays) to be sought.
    QCoro::Task<void> seek(std::chrono::milliseconds position);
    // Where to seek, worked out at the moment of the seek (a reopened stream knows its
    // duration only once it can be sought); nothing seeks nowhere.
    using SeekTarget = std::function<std::optional<std::chrono::milliseconds>()>;
    // As seek, to the target worked out then.
    QCoro::Task<void> seekWhenSeekable(SeekTarget target);
    QCoro::Task<void> dispose() { return stop(); }

    // The engine's duration, except that a live stream the engine reports as shorter than
    // 31 s counts as kLiveStreamDuration (its time-shift window), and that a file opened again
    // after its end keeps the length it had until the engine has read it again.
    std::chrono::milliseconds duration() const;
    // The engine's position; a file or episode played to its end is at its duration.
    std::chrono::milliseconds position() const;
    PlayerProcessingState processingState() const;
    // The stream of playback states is the player's playbackStateChanged.
    platform::IMediaPlayer &player() const { return *m_player; }

    // What startRecord answers.
    static constexpr int kRecordStarted = 0;
    // It cannot record: no source, no recordings folder, the engine refused, the file could
    // not be created, or the recorder stopped on its own before it wrote.
    static constexpr int kRecordFailed = -1;
    // stopRecord (or a pause, a seek, a new source) ended it before the recorder wrote.
    static constexpr int kRecordStopped = -2;

    // Completes once the recorder really writes its file, or when it cannot; isRecording is
    // true from the start of the recorder until the recording ends.
    QCoro::Task<int> startRecord(QString name);
    // Completes once the recorder has closed the file and it is cut or removed as it must be.
    QCoro::Task<void> stopRecord();

    bool isRecording() const { return m_isRecording; }
    bool isLiveSource() const { return m_isLiveSource; }
    // False once the engine has been stopped (by stop, or by pausing a live source) until a
    // source is opened or played again.
    bool isSourceOpen() const { return m_isSourceOpen; }
    const QString &url() const { return m_url; }
    const QString &title() const { return m_title; }
    const QString &subTitle() const { return m_subTitle; }
    const QString &thumb() const { return m_thumb; }
    bool videoPlaying() const { return m_videoPlaying; }
    void setVideoPlaying(bool playing) { m_videoPlaying = playing; }

    // A local file the listener picked; it may be opened from wherever it lies.
    void allowListenerChosenFile(const QString &path);
    // Whether a live source that stops is to be opened again.
    bool wantsPlaying() const { return m_wantsPlaying; }

    // Whether the address is one of the broadcaster's live streams: it contains the first
    // 22 characters of the first station's stream address.
    static bool isLiveStreamUrl(const QString &url);
    // The engine source for an address, or nothing when it must not be opened.
    std::optional<platform::MediaSource> sourceFor(const QString &url) const;

Q_SIGNALS:
    // A recording that had started stopped on its own: its source ended or failed, or its
    // file could not be written (fileNotWritable: a full disk, among others). isRecording is
    // false; fileKept tells whether the file holds what was recorded until then.
    void recordingEnded(const QString &reason, bool fileNotWritable, bool fileKept);
    // A recording the listener ended (stopRecord, a pause or a seek) left no file: it
    // received less than kShortestRecordingMs of audio, or nothing. Told once its file is
    // finished, before stopRecord completes. A stop for other reasons (the application
    // ending, the connection lost) or a recording that ended on its own is not told here.
    void recordingTooShort();
    // A recording of a live stream the listener ended is kept, but holds clearly less audio
    // (heldSeconds) than the time it was recorded (recordedSeconds): more than
    // kRecordingShortfallMs short. Told once its file is finished, before stopRecord completes.
    void recordingShort(int heldSeconds, int recordedSeconds);
    // The live source stopped and its tries failed; quieter tries go on.
    void liveSourceFailed(const QString &reason);
    // The live source plays again after liveSourceFailed.
    void liveSourceRecovered();
    // A live source that had stopped on its own (it ended, failed or stalled) was opened
    // again: it plays from its newest part.
    void liveSourceReopened();
    // The engine player's volume changed through this handler (a control, a mute, a fade):
    // every volume control of it shows the new one.
    void volumeChanged(double volume);

private:
    // Opens the source and takes its address and texts; a source that must not be opened
    // leaves everything as it was.
    void openSource(const QString &url, const PlayingContentInfo &info);
    void dropPendingSeek();
    void seekNow(const SeekTarget &target);
    static toolkit::Completer<void> completedLock();
    void onRecorderStarted();
    void onRecorderEnded(const QString &reason, bool outputFailed);
    // Ends the recording; a start still waiting for its recorder answers startAnswer. Once the
    // recorder has closed its file, whenFileDone is told whether a file with audio is kept;
    // a recording the listener ended (byListener) tells recordingTooShort first when none is.
    void endRecording(int startAnswer, std::function<void(bool kept)> whenFileDone = {}, bool byListener = false);
    // A pause, a stop, a seek or another recording ends the recording; none waits for its file.
    void endRecordingWithoutWaiting(bool byListener = false);
    void onPlaybackState(const platform::MediaPlaybackState &state);
    void onPosition(qint64 positionMs);
    // The live source the listener wants stopped (ended, failed or stalled): plans its next try.
    void onLiveSourceStopped(const QString &reason);
    void reopenLiveSource();
    void onConnectivityChanged(platform::ConnectivityKind kind);
    // Opens the live source again, as it is heard; the player is told.
    void openLiveSourceAgain();
    // Opens a file or an episode that played to its end again, to play from its start.
    void openFinishedSourceAgain();
    void watchTheWallClock();
    void checkTheWallClock();
    // Watches a live source the listener wants playing for a position that stands still.
    void watchForStall();
    void checkForStall();
    // The monotonic clock: every span this handler measures (a recording's length, a
    // stall, the quiet tries) stays true when the wall clock is set meanwhile.
    static qint64 now();
    // The listener's wish changes: any reopening planned for the former one is dropped.
    void setWantsPlaying(bool wants);

    platform::IMediaEngine &m_engine;
    ConnectivityManager &m_connectivity;
    DesktopFileManager &m_files;
    bool m_preferencesLoaded = false; // the volume is read and stored from then on
    double m_volumeBeforeMute = kDefaultVolumeBeforeMute;
    std::unique_ptr<platform::IMediaPlayer> m_player;
    std::unique_ptr<platform::IMediaRecorder> m_record;
    QString m_recordPath;
    std::shared_ptr<void> m_recordWriting; // the file's writing mark, until it is finished
    bool m_isRecording = false;
    // The answer of the recording's startRecord; complete once the recorder wrote.
    toolkit::Completer<int> m_recordStart;
    bool m_recordCutToLength = false; // a live stream: cut to the time it lasted
    qint64 m_recordStartedAtMs = 0;
    bool m_wantsPlaying = false;
    std::size_t m_reopenTries = 0;
    platform::ScheduledTimer m_reopenTimer;
    // When the tries were reported failed and the quiet ones began; cleared by the
    // listener's wish changing.
    std::optional<qint64> m_quietSinceMs;
    // liveSourceFailed was sent and the stream has not played since.
    bool m_failureReported = false;
    platform::ScheduledTimer m_stallTimer;
    platform::ScheduledTimer m_wallClockWatch;
    qint64 m_wallClockLeadMs = 0;       // the wall clock less the monotonic one, at the last reading
    qint64 m_lengthBeforeReopening = 0; // of a file opened again after its end
    qint64 m_lastPositionMs = -1;
    qint64 m_movedAtMs = 0;
    bool m_isLiveSource = false;
    bool m_isSourceOpen = false;
    QString m_url;
    QString m_title;
    QString m_subTitle;
    QString m_thumb;
    PauseHook m_onPauseHook;
    // The lock of the latest preparation; complete when none runs.
    toolkit::Completer<void> m_prepareLock = completedLock();
    bool m_videoPlaying = false;
    QSet<QString> m_chosenFiles;

    struct PendingSeek
    {
        QMetaObject::Connection subscription;
        toolkit::Completer<void> done;
    };
    std::optional<PendingSeek> m_pendingSeek;
};
