#include "app/desktop/desktop_audio_handler.h"

#include "app/desktop/desktop_file_manager.h"
#include "app/managers/manager_connectivity.h"
#include "app/managers/setting_register.h"
#include "app/managers/station_info.h"
#include "app/utils/logger.h"
#include "app/utils/mp3_frames.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <optional>

namespace {

constexpr auto kTag = "DesktopAudioHandler";
constexpr int kLiveUrlPrefixLength = 22;
constexpr std::chrono::seconds kShortestWindow{31};

bool startsWithHttp(const QString &url)
{
    return url.startsWith(QLatin1String("http"));
}

// Completes a preparation's lock however the preparation ends.
struct PrepareDone
{
    toolkit::Completer<void> lock;
    ~PrepareDone() { toolkit::Completer<void>(lock).complete(); }
};

// Resumes the caller on the next turn of the event loop.
QCoro::Task<void> nextTurn()
{
    toolkit::Completer<void> turn;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [turn]() mutable { turn.complete(); }, Qt::QueuedConnection);
    co_await turn;
}

} // namespace

DesktopAudioHandler::DesktopAudioHandler(PauseHook onPauseHook, platform::IMediaEngine &engine, ConnectivityManager &connectivity,
                                         DesktopFileManager &files, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_connectivity(connectivity)
    , m_files(files)
    , m_player(engine.createPlayer(kPlayerId, {QStringLiteral("--no-video")}))
    , m_onPauseHook(std::move(onPauseHook))
{
    connect(m_player.get(), &platform::IMediaPlayer::playbackStateChanged, this, &DesktopAudioHandler::onPlaybackState);
    connect(m_player.get(), &platform::IMediaPlayer::positionChanged, this, &DesktopAudioHandler::onPosition);
    connect(&m_connectivity, &ConnectivityManager::connectivityChanged, this, &DesktopAudioHandler::onConnectivityChanged);
    toolkit::fireAndForget(initVolume(), QString::fromLatin1(kTag));
}

toolkit::Completer<void> DesktopAudioHandler::completedLock()
{
    toolkit::Completer<void> lock;
    lock.complete();
    return lock;
}

DesktopAudioHandler::~DesktopAudioHandler()
{
    // A seek still waiting is left waiting: resuming it here would run its caller against a
    // handler that is going away.
    if (m_pendingSeek)
        disconnect(m_pendingSeek->subscription);
    if (m_record)
        m_record->dispose(); // closes on its own; nothing here waits for it
}

QCoro::Task<void> DesktopAudioHandler::initVolume()
{
    QPointer<DesktopAudioHandler> self(this);
    co_await nextTurn();
    if (!self)
        co_return;
    m_preferencesLoaded = true;
    setVolume(getVolume());
}

double DesktopAudioHandler::getVolume() const
{
    if (m_preferencesLoaded) {
        if (const auto stored = SettingRegister::volume.stored())
            return *stored;
    }
    return m_player->volume();
}

void DesktopAudioHandler::setVolume(double volume)
{
    const double clamped = std::clamp(volume, 0.0, 1.0);
    if (m_preferencesLoaded)
        SettingRegister::volume.set(clamped);
    m_player->setVolume(clamped);
    Q_EMIT volumeChanged(m_player->volume());
}

void DesktopAudioHandler::muteUnmute()
{
    muteUnmute(*m_player, m_volumeBeforeMute);
    Q_EMIT volumeChanged(m_player->volume());
}

void DesktopAudioHandler::muteUnmute(platform::IMediaPlayer &player, double &volumeBeforeMute)
{
    const double current = player.volume();
    if (current > 0) {
        volumeBeforeMute = current;
        player.setVolume(0);
    } else {
        player.setVolume(volumeBeforeMute);
    }
}

bool DesktopAudioHandler::isLiveStreamUrl(const QString &url)
{
    const QList<ChannelInfo> &stations = STATION_INFOS();
    if (stations.isEmpty() || stations.first().stationInfoDetails.isEmpty())
        return false;
    const QString prefix = stations.first().stationInfoDetails.first().streamingUrl.left(kLiveUrlPrefixLength);
    return !prefix.isEmpty() && url.contains(prefix);
}

void DesktopAudioHandler::allowListenerChosenFile(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty())
        m_chosenFiles.insert(canonical);
}

std::optional<platform::MediaSource> DesktopAudioHandler::sourceFor(const QString &url) const
{
    const QUrl parsed(url);
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (!parsed.isValid() || parsed.host().isEmpty())
            return std::nullopt;
        return platform::MediaSource::network(url);
    }
    // A scheme of one letter is a Windows drive; anything longer is an address of some
    // other kind, never a file of ours.
    if (scheme.size() > 1 || url.startsWith(QLatin1String("//")))
        return std::nullopt;
    const QString canonical = QFileInfo(url).canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile())
        return std::nullopt;
    if (m_files.isInRecordFolder(canonical) || m_chosenFiles.contains(canonical))
        return platform::MediaSource::file(canonical);
    return std::nullopt;
}

QCoro::Task<void> DesktopAudioHandler::prepareAudioContent(QString url, bool isLive, std::optional<PlayingContentInfo> playingContentInfo)
{
    Logger::debug(kTag, QStringLiteral("start prepareAudioContent url : ") + url);
    QPointer<DesktopAudioHandler> self(this);
    // Each preparation waits for the one before it, so two sources are never opened at once.
    const toolkit::Completer<void> previous = m_prepareLock;
    const toolkit::Completer<void> mine;
    m_prepareLock = mine;
    const PrepareDone release{mine};
    co_await previous;
    if (!self)
        co_return;
    m_isLiveSource = isLive;
    co_await stop();
    if (self)
        openSource(url, playingContentInfo.value_or(PlayingContentInfo{}));
}

void DesktopAudioHandler::openSource(const QString &url, const PlayingContentInfo &info)
{
    try {
        const std::optional<platform::MediaSource> source = sourceFor(url);
        if (!source) {
            Logger::warning(kTag, QStringLiteral("source refused: ") + url
                                      + QStringLiteral(" (not an http or https address, nor a file that may be opened)"));
            return;
        }
        setWantsPlaying(true);
        m_lengthBeforeReopening = 0;
        m_player->open(*source);
        m_player->play();
        m_isSourceOpen = true;
        m_url = url;
        m_title = info.title.value_or(QStringLiteral("VAV dod"));
        m_subTitle = info.subTitle.value_or(QStringLiteral("팟캐스트 / 다시듣기 청취 중"));
        m_thumb = info.thumb.value_or(QString());
    } catch (const std::exception &e) {
        Logger::debug(kTag, QStringLiteral("check prepareAudioContent error : ") + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> DesktopAudioHandler::play()
{
    const bool ended = m_player->playbackState().completed;
    if (startsWithHttp(m_url)
        && (m_connectivity.connectivityResult() == platform::ConnectivityKind::none || !m_connectivity.communicationAllowed()))
        co_return;
    // A finished file or episode starts over, opened again. A live source is reopened at its
    // live point below: seeking its time-shift form to 0 would land on the oldest moment of
    // its window.
    if (ended && !m_isLiveSource) {
        dropPendingSeek();
        openFinishedSourceAgain();
        co_return;
    }
    setWantsPlaying(true);
    // A radio stream that was stopped (a pause stops it), has ended or failed is reopened at
    // its live point rather than resumed from its buffer. One that is open and running is
    // left alone: opening it again would only start it over.
    if (m_isLiveSource && (!m_isSourceOpen || ended || !m_player->errorText().isEmpty())) {
        if (const auto source = sourceFor(m_url))
            m_player->open(*source);
    }
    m_player->play();
    m_isSourceOpen = true;
}

QCoro::Task<void> DesktopAudioHandler::pause()
{
    setWantsPlaying(false);
    endRecordingWithoutWaiting(true);
    if (m_onPauseHook)
        m_onPauseHook();
    if (m_isLiveSource) {
        m_player->stop();
        m_isSourceOpen = false;
    }
    m_player->pause();
    co_return;
}

QCoro::Task<void> DesktopAudioHandler::stop()
{
    setWantsPlaying(false);
    endRecordingWithoutWaiting();
    dropPendingSeek();
    m_player->stop();
    m_isSourceOpen = false;
    m_lengthBeforeReopening = 0;
    co_return;
}

QCoro::Task<void> DesktopAudioHandler::seek(std::chrono::milliseconds position)
{
    return seekWhenSeekable([position] { return std::optional<std::chrono::milliseconds>(position); });
}

QCoro::Task<void> DesktopAudioHandler::seekWhenSeekable(SeekTarget target)
{
    endRecordingWithoutWaiting(true);
    // The engine's stream of a file or an episode played to its end is over, and takes no
    // seek however long it is waited for: it is opened again and sought once it can be.
    const bool ended = !m_isLiveSource && m_player->playbackState().completed;
    if (!ended && m_player->playbackState().seekable) {
        seekNow(target);
        co_return;
    }
    dropPendingSeek();
    m_pendingSeek.emplace();
    toolkit::Completer<void> done = m_pendingSeek->done;
    m_pendingSeek->subscription = connect(m_player.get(), &platform::IMediaPlayer::playbackStateChanged, this,
                                          [this, target = std::move(target)](platform::MediaPlaybackState state) {
                                              if (!state.seekable || !m_pendingSeek)
                                                  return;
                                              // The connection, and this function with it, goes below.
                                              const SeekTarget seeking = target;
                                              PendingSeek pending = std::move(*m_pendingSeek);
                                              m_pendingSeek.reset();
                                              disconnect(pending.subscription);
                                              seekNow(seeking);
                                              pending.done.complete();
                                          });
    // What the opening reports from here on counts, also a report made before it returns.
    if (ended)
        openFinishedSourceAgain();
    co_await done;
}

void DesktopAudioHandler::openFinishedSourceAgain()
{
    const std::optional<platform::MediaSource> source = sourceFor(m_url);
    if (!source)
        return;
    Logger::info(kTag, QStringLiteral("opening the source played to its end again: ") + m_url);
    // Until the engine has read the length again, the one it had stands.
    m_lengthBeforeReopening = m_player->duration();
    setWantsPlaying(true);
    m_player->open(*source);
    m_player->play();
    m_isSourceOpen = true;
}

void DesktopAudioHandler::seekNow(const SeekTarget &target)
{
    // A negative position is the start.
    if (const std::optional<std::chrono::milliseconds> position = target ? target() : std::nullopt)
        m_player->seek(std::max<qint64>(0, position->count()));
}

void DesktopAudioHandler::dropPendingSeek()
{
    if (!m_pendingSeek)
        return;
    PendingSeek pending = std::move(*m_pendingSeek);
    m_pendingSeek.reset();
    disconnect(pending.subscription);
    pending.done.complete();
}

std::chrono::milliseconds DesktopAudioHandler::duration() const
{
    const std::chrono::milliseconds engine(m_player->duration() > 0 ? m_player->duration() : m_lengthBeforeReopening);
    if (isLiveStreamUrl(m_url) && engine < kShortestWindow)
        return kLiveStreamDuration;
    return engine;
}

std::chrono::milliseconds DesktopAudioHandler::position() const
{
    const std::chrono::milliseconds engine(m_player->position());
    // The engine's last word on the position comes a moment before the end it reports: a
    // file or an episode played to its end stands at its end.
    if (!m_isLiveSource && m_player->playbackState().completed)
        return std::max(engine, duration());
    return engine;
}

PlayerProcessingState DesktopAudioHandler::processingState() const
{
    if (!m_player->errorText().isEmpty())
        return PlayerProcessingState::error;
    if (m_player->bufferingProgress() != 100)
        return PlayerProcessingState::buffering;
    const platform::MediaPlaybackState state = m_player->playbackState();
    if (state.completed)
        return PlayerProcessingState::completed;
    if (state.playing)
        return PlayerProcessingState::ready;
    return PlayerProcessingState::idle;
}

QCoro::Task<int> DesktopAudioHandler::startRecord(QString name)
{
    endRecordingWithoutWaiting();
    const std::optional<platform::MediaSource> source = sourceFor(m_url);
    if (!source) {
        Logger::warning(kTag, QStringLiteral("nothing to record: the source cannot be opened"));
        co_return kRecordFailed;
    }
    QString path;
    try {
        path = m_files.createRecordFilePath(DesktopFileManager::safeFileName(name) + QStringLiteral(".mp3"));
    } catch (const std::exception &e) {
        Logger::warning(kTag, QStringLiteral("no recording file: ") + QString::fromUtf8(e.what()));
        co_return kRecordFailed;
    }
    std::unique_ptr<platform::IMediaRecorder> recorder = m_engine.createRecorder(kPlayerId, *source, path);
    if (!recorder) {
        Logger::warning(kTag, QStringLiteral("the recorder could not start: ") + path);
        co_return kRecordFailed;
    }
    // Both arrive on a later turn of the event loop, once m_record is this recorder.
    platform::IMediaRecorder *const sender = recorder.get();
    connect(sender, &platform::IMediaRecorder::started, this, [this, sender] {
        if (sender == m_record.get())
            onRecorderStarted();
    });
    connect(sender, &platform::IMediaRecorder::ended, this, [this, sender](const QString &reason, bool outputFailed) {
        if (sender == m_record.get())
            onRecorderEnded(reason, outputFailed);
    });
    const qint64 pressedAtMs = now();
    DesktopFileManager::WritingMark writing = m_files.markBeingWritten(path);
    if (!recorder->start()) {
        Logger::warning(kTag, QStringLiteral("the recorder could not start: ") + path);
        co_return kRecordFailed;
    }
    m_record = std::move(recorder);
    m_recordWriting = std::move(writing);
    m_recordPath = path;
    m_isRecording = true;
    m_recordStart = toolkit::Completer<int>();
    m_recordCutToLength = m_isLiveSource && source->kind == platform::MediaSource::Kind::network;
    m_recordStartedAtMs = pressedAtMs;
    Logger::info(kTag, QStringLiteral("record file : ") + path);
    const toolkit::Completer<int> answer = m_recordStart;
    const int state = co_await answer;
    co_return state;
}

void DesktopAudioHandler::onRecorderStarted()
{
    Logger::info(kTag, QStringLiteral("the recorder writes ") + m_recordPath);
    toolkit::Completer<int>(m_recordStart).complete(kRecordStarted);
}

void DesktopAudioHandler::onRecorderEnded(const QString &reason, bool outputFailed)
{
    const bool hadStarted = m_recordStart.isCompleted();
    Logger::warning(kTag, (hadStarted ? QStringLiteral("the recording stopped: ") : QStringLiteral("the recording could not start: "))
                              + reason);
    QPointer<DesktopAudioHandler> self(this);
    // The end's own notice says whether anything was kept.
    endRecording(kRecordFailed, [self, hadStarted, reason, outputFailed](bool kept) {
        if (self && hadStarted)
            Q_EMIT self->recordingEnded(reason, outputFailed, kept);
    });
}

QCoro::Task<void> DesktopAudioHandler::stopRecord()
{
    if (!m_isRecording)
        co_return;
    toolkit::Completer<void> fileDone;
    const auto whenFileDone = [fileDone](bool) { toolkit::Completer<void>(fileDone).complete(); };
    endRecording(kRecordStopped, whenFileDone, true);
    co_await fileDone;
}

void DesktopAudioHandler::endRecordingWithoutWaiting(bool byListener)
{
    if (m_isRecording)
        endRecording(kRecordStopped, {}, byListener);
}

void DesktopAudioHandler::endRecording(int startAnswer, std::function<void(bool kept)> whenFileDone, bool byListener)
{
    m_isRecording = false;
    const QString path = std::exchange(m_recordPath, {});
    const bool wrote = m_recordStart.isCompleted();
    // The recorder took in at once what its stream had buffered: more than was heard. The
    // length is measured on the monotonic clock: the wall clock set back or forward meanwhile
    // changes nothing of how long it lasted.
    const qint64 lasted = now() - m_recordStartedAtMs;
    const bool cut = m_recordCutToLength && wrote && lasted > 0;
    QPointer<DesktopAudioHandler> self(this);
    auto finishFile = [self, path, cut, lasted, byListener, whenFileDone = std::move(whenFileDone),
                       writing = std::move(m_recordWriting)]() mutable {
        if (cut && !path.isEmpty() && Mp3Frames::truncateToDuration(path, lasted))
            Logger::info(kTag, QStringLiteral("the recording is cut to the %1 ms it lasted").arg(lasted));
        bool kept = !path.isEmpty() && QFileInfo(path).isFile();
        if (kept && QFileInfo(path).size() == 0) {
            QFile::remove(path);
            kept = false;
            Logger::info(kTag, QStringLiteral("the recording received nothing; its file is removed: ") + path);
        }
        // A file that is not MP3 cannot be measured and is kept.
        const std::optional<double> playingMs = kept ? Mp3Frames::filePlayingMs(path) : std::nullopt;
        if (playingMs && *playingMs < kShortestRecordingMs) {
            QFile::remove(path);
            kept = false;
            Logger::info(kTag, QStringLiteral("the recording holds only %1 ms of audio; its file is removed: ").arg(qRound(*playingMs)) + path);
        }
        // A recording of a live stream holds as long as it lasted, breaks of the stream
        // included: audio clearly short of that is a stream that did not carry it all.
        const bool fallsShort = kept && cut && playingMs && *playingMs < lasted - kRecordingShortfallMs;
        if (fallsShort)
            Logger::warning(kTag, QStringLiteral("the recording holds %1 ms of audio for the %2 ms recorded: ").arg(qRound(*playingMs)).arg(lasted) + path);
        writing.reset(); // a finished recording from here on
        Logger::info(kTag, QStringLiteral("_stopRecord "));
        // The listener stopped it and expects a file: say why there is none.
        if (!kept && byListener && self)
            Q_EMIT self->recordingTooShort();
        if (fallsShort && byListener && self)
            Q_EMIT self->recordingShort(qRound(*playingMs / 1000), qRound(lasted / 1000.0));
        if (whenFileDone)
            whenFileDone(kept);
    };
    if (m_record) {
        // The engine may take long to close the file (a silent server): what is done with the
        // file waits for it, the listener does not.
        platform::IMediaRecorder *record = m_record.release();
        record->dispose();
        if (record->isClosed()) {
            record->deleteLater(); // it may be the sender of the end being handled
            finishFile();
        } else {
            connect(record, &platform::IMediaRecorder::closed, record, [record, finishFile = std::move(finishFile)]() mutable {
                record->deleteLater();
                finishFile();
            });
        }
    } else {
        finishFile();
    }
    // Last: the waiting start resumes at once, and may start another recording.
    toolkit::Completer<int>(m_recordStart).complete(startAnswer);
}

qint64 DesktopAudioHandler::now()
{
    return platform::clock().monotonicMsecs();
}

void DesktopAudioHandler::setWantsPlaying(bool wants)
{
    m_wantsPlaying = wants;
    m_reopenTries = 0;
    m_quietSinceMs.reset();
    m_reopenTimer.cancel();
    m_stallTimer.cancel();
    m_wallClockWatch.cancel();
    if (wants && m_isLiveSource) {
        watchForStall();
        watchTheWallClock();
    }
}

void DesktopAudioHandler::watchTheWallClock()
{
    m_wallClockLeadMs = platform::clock().nowMsecsSinceEpoch() - now();
    m_wallClockWatch = platform::scheduler().periodic(
        kWallClockWatchMs, [this] { checkTheWallClock(); }, this);
}

void DesktopAudioHandler::checkTheWallClock()
{
    // How far the wall clock moved against the time that passed: a step when it was set.
    // A step forward only brings the engine's next reload of the playlist closer.
    const qint64 lead = platform::clock().nowMsecsSinceEpoch() - now();
    const qint64 stepMs = lead - std::exchange(m_wallClockLeadMs, lead);
    if (stepMs >= -kWallClockStepBackMs || !m_wantsPlaying || !m_isLiveSource || !m_isSourceOpen || m_reopenTimer.isActive())
        return;
    // The engine times the reloads of a live playlist by the wall clock: set back, it waits
    // the step's length between reloads and the sound stalls again and again until the clock
    // has caught up. A stream opened anew times its reloads from the clock as it now reads.
    Logger::warning(kTag, QStringLiteral("the wall clock was set back %1 ms; opening the live stream again where it was heard").arg(-stepMs));
    openLiveSourceAgain();
}

void DesktopAudioHandler::onPosition(qint64 positionMs)
{
    if (positionMs != m_lastPositionMs) {
        m_lastPositionMs = positionMs;
        m_movedAtMs = now();
    }
    // Audio flows again: a later stop has every try again.
    if (positionMs > 0 && m_isLiveSource && (m_reopenTries > 0 || m_failureReported) && !m_reopenTimer.isActive()
        && m_player->playbackState().playing) {
        m_reopenTries = 0;
        m_quietSinceMs.reset();
        Logger::info(kTag, QStringLiteral("the live stream plays again"));
        if (std::exchange(m_failureReported, false))
            Q_EMIT liveSourceRecovered();
    }
}

void DesktopAudioHandler::watchForStall()
{
    m_movedAtMs = now();
    m_stallTimer = platform::scheduler().singleShot(
        kStallMs, [this] { checkForStall(); }, this);
}

void DesktopAudioHandler::checkForStall()
{
    if (!m_wantsPlaying || !m_isLiveSource || m_reopenTimer.isActive())
        return;
    const qint64 still = now() - m_movedAtMs;
    if (still < kStallMs) {
        m_stallTimer = platform::scheduler().singleShot(
            kStallMs - still, [this] { checkForStall(); }, this);
        return;
    }
    // Buffering for ever, or a stream that stalled without reporting an end.
    onLiveSourceStopped(QStringLiteral("no progress for %1 s").arg(kStallMs / 1000));
}

void DesktopAudioHandler::onPlaybackState(const platform::MediaPlaybackState &state)
{
    if (state.completed || state.failed)
        onLiveSourceStopped(m_player->errorText().isEmpty() ? QStringLiteral("the stream ended") : m_player->errorText());
}

void DesktopAudioHandler::onLiveSourceStopped(const QString &reason)
{
    if (!m_isLiveSource || !m_wantsPlaying || m_reopenTimer.isActive())
        return;
    m_stallTimer.cancel();
    if (m_reopenTries < kReopenPausesMs.size()) {
        const qint64 pause = kReopenPausesMs.at(m_reopenTries++);
        Logger::warning(kTag, QStringLiteral("the live stream stopped (%1); opening it again in %2 ms, try %3 of %4")
                                  .arg(reason)
                                  .arg(pause)
                                  .arg(m_reopenTries)
                                  .arg(kReopenPausesMs.size()));
        m_reopenTimer = platform::scheduler().singleShot(
            pause, [this] { reopenLiveSource(); }, this);
        return;
    }
    if (!m_quietSinceMs) {
        Logger::error(kTag, QStringLiteral("the live stream could not be opened again: ") + reason);
        m_quietSinceMs = now();
        m_failureReported = true;
        QPointer<DesktopAudioHandler> self(this);
        Q_EMIT liveSourceFailed(reason);
        if (!self || !m_wantsPlaying || m_reopenTimer.isActive())
            return;
    }
    // The pauses go on doubling from the last of the first tries, up to the longest.
    const std::size_t quietTry = m_reopenTries - kReopenPausesMs.size();
    const qint64 pause = std::min(kLongestReopenPauseMs, kReopenPausesMs.back() << std::min<std::size_t>(quietTry + 1, 8));
    if (now() + pause - *m_quietSinceMs > kQuietTriesMs) {
        Logger::error(kTag, QStringLiteral("no more tries to open the live stream (%1); it stays stopped").arg(reason));
        setWantsPlaying(false);
        m_player->stop();
        m_isSourceOpen = false;
        return;
    }
    ++m_reopenTries;
    Logger::info(kTag, QStringLiteral("the live stream is still away (%1); trying it again in %2 ms").arg(reason).arg(pause));
    m_reopenTimer = platform::scheduler().singleShot(
        pause, [this] { reopenLiveSource(); }, this);
}

void DesktopAudioHandler::onConnectivityChanged(platform::ConnectivityKind kind)
{
    if (kind == platform::ConnectivityKind::none || !m_reopenTimer.isActive())
        return;
    Logger::info(kTag, QStringLiteral("the network is there (%1); opening the live stream again at once").arg(platform::connectivityKindName(kind)));
    m_reopenTimer.cancel();
    reopenLiveSource();
}

void DesktopAudioHandler::reopenLiveSource()
{
    const std::optional<platform::MediaSource> source = sourceFor(m_url);
    if (!m_wantsPlaying || !m_isLiveSource || !source)
        return;
    if (m_connectivity.connectivityResult() == platform::ConnectivityKind::none || !m_connectivity.communicationAllowed()) {
        // The connectivity service stops playback and tells the listener itself; a
        // connection that comes back brings the next try forward.
        onLiveSourceStopped(QStringLiteral("no connection"));
        return;
    }
    if (m_reopenTries <= kReopenPausesMs.size())
        Logger::info(kTag, QStringLiteral("opening the live stream again, try %1 of %2").arg(m_reopenTries).arg(kReopenPausesMs.size()));
    else
        Logger::info(kTag, QStringLiteral("opening the live stream again quietly, try %1").arg(m_reopenTries));
    openLiveSourceAgain();
}

void DesktopAudioHandler::openLiveSourceAgain()
{
    const std::optional<platform::MediaSource> source = sourceFor(m_url);
    if (!source)
        return;
    // The stream starts at its newest part; where the listener was is the player's to say.
    // No pause hook: a stream opened again on its own is no pause of the listener's.
    m_player->open(*source);
    m_player->play();
    m_isSourceOpen = true;
    watchForStall();
    Q_EMIT liveSourceReopened();
}
