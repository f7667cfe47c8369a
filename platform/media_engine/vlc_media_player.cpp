/*
 * Plays one source at a time through libVLC and reports its state, position and video frames as Qt
 * signals. libVLC's callbacks run on its own threads: they record what happened and queue a hop to
 * the object's thread, where the deliver methods compare, log and emit. Events of one kind that
 * arrive while a hop is pending are folded into it, so a handler reads the newest values. When the
 * audio output fails, the instance and player are made again without one and the source is taken
 * up where it was.
 */
#include "platform/media_engine/vlc_media_player.h"

#include "platform/media_engine/vlc_instance.h"
#include "toolkit/log_sink.h"

#include <QMetaObject>
#include <QMutexLocker>

#include <vlc/vlc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

const QString kTag = QStringLiteral("VlcMediaPlayer");

constexpr libvlc_event_type_t kPlayerEvents[] = {
    libvlc_MediaPlayerOpening,
    libvlc_MediaPlayerBuffering,
    libvlc_MediaPlayerPlaying,
    libvlc_MediaPlayerPaused,
    libvlc_MediaPlayerStopped,
    libvlc_MediaPlayerEndReached,
    libvlc_MediaPlayerEncounteredError,
    libvlc_MediaPlayerTimeChanged,
    libvlc_MediaPlayerSeekableChanged,
    libvlc_MediaPlayerLengthChanged,
};

} // namespace

const QString VlcAudioOutput::kNoOutputArgument = QStringLiteral("--aout=adummy");
const QString VlcAudioOutput::kUnavailableMessage = QStringLiteral("the sound device cannot be opened; playing without audio output");

VlcMediaPlayer::VlcMediaPlayer(int id, const QStringList &arguments, std::shared_ptr<VlcAudioOutput> audioOutput, QObject *parent)
    : IMediaPlayer(parent)
    , m_id(id)
    , m_arguments(arguments)
    , m_audioOutput(audioOutput ? std::move(audioOutput) : std::make_shared<VlcAudioOutput>())
{
    // An output already known to be missing, or a dummy asked for, goes without the failure
    // callback, as there is nothing left to fall back to.
    create(m_audioOutput->unavailable || m_arguments.contains(VlcAudioOutput::kNoOutputArgument));
    // The object can still be used without an engine: later calls find m_player null and leave the
    // engine alone.
    if (!m_player) {
        m_error = QStringLiteral("the media engine could not start");
        toolkit::log(toolkit::LogLevel::Error, kTag, m_error + QStringLiteral(" (player %1)").arg(id));
    }
}

VlcMediaPlayer::~VlcMediaPlayer()
{
    // Done while the members still exist, since libVLC's threads use them until this returns.
    release();
    // Hops still queued for this object are dropped with it.
}

void VlcMediaPlayer::create(bool noAudioOutput)
{
    m_noAudioOutput = noAudioOutput;
    QStringList arguments = m_arguments;
    VlcInstance::AudioOutputFailure onAudioOutputFailure;
    if (noAudioOutput) {
        arguments.append(VlcAudioOutput::kNoOutputArgument); // the last one counts
    } else {
        // Called on a thread of libVLC's while it logs. The fallback destroys the instance, which
        // waits for that very log call, so it has to run later, on this object's thread.
        onAudioOutputFailure = [this] {
            QMetaObject::invokeMethod(
                this, [this] { fallBackToNoAudioOutput(); }, Qt::QueuedConnection);
        };
    }
    m_instance = std::make_unique<VlcInstance>(arguments, std::move(onAudioOutputFailure));
    if (m_instance->get())
        m_player = libvlc_media_player_new(m_instance->get());
    if (!m_player)
        return;
    // The agent belongs to the instance, so one made anew needs it again.
    if (!m_userAgent.isEmpty()) {
        const QByteArray text = m_userAgent.toUtf8();
        libvlc_set_user_agent(m_instance->get(), text.constData(), text.constData());
    }
    libvlc_video_set_format_callbacks(m_player, &VlcMediaPlayer::onVideoFormat, nullptr);
    libvlc_video_set_callbacks(m_player, &VlcMediaPlayer::onVideoLock, nullptr, &VlcMediaPlayer::onVideoDisplay, this);
    setEventsAttached(true);
}

void VlcMediaPlayer::release()
{
    if (m_player) {
        // Stopped first, so no more frames are decoded into the members; the player goes before
        // the instance it was made from.
        libvlc_media_player_stop(m_player);
        setEventsAttached(false); // waits for a callback that is running
        libvlc_media_player_release(m_player);
        m_player = nullptr;
    }
    m_instance.reset(); // waits for a log line that is being written
}

// Once per player: the instance is made again with no audio output, with its source where
// it was; a source that was playing goes on.
void VlcMediaPlayer::fallBackToNoAudioOutput()
{
    // A player already without an audio output has nothing to fall back to, and one that never
    // started has nothing to rebuild.
    if (m_noAudioOutput || !m_player)
        return;
    // The sound library's complaints of this try are told with it, not with the next player.
    for (const QString &line : takeSoundLibraryMessages())
        toolkit::log(toolkit::LogLevel::Debug, kTag, line);
    // The flag is shared between players, so the warning is logged once for all that share it.
    if (!m_audioOutput->unavailable.exchange(true))
        toolkit::log(toolkit::LogLevel::Warning, kTag, VlcAudioOutput::kUnavailableMessage);
    toolkit::log(toolkit::LogLevel::Debug, kTag, QStringLiteral("player %1 made again without audio output").arg(m_id));
    // Read before release(), after which the old player can no longer be asked.
    const libvlc_state_t state = libvlc_media_player_get_state(m_player);
    const bool resume = m_source && (state == libvlc_Opening || state == libvlc_Buffering || state == libvlc_Playing);
    // A source that cannot seek, such as a live stream, starts again at 0.
    const qint64 position = libvlc_media_player_is_seekable(m_player) ? std::max<qint64>(0, libvlc_media_player_get_time(m_player)) : 0;
    release();
    create(true);
    m_lastState = {}; // the new player reports its states afresh
    if (m_source && m_player)
        startMedia(*m_source, position, resume);
    deliverState();
}

void VlcMediaPlayer::setEventsAttached(bool attached)
{
    setVlcEventsAttached(m_player, kPlayerEvents, &VlcMediaPlayer::onEvent, this, attached);
}

void VlcMediaPlayer::open(const MediaSource &source)
{
    if (!m_player)
        return;
    m_source = source;
    startMedia(source, 0, true);
}

void VlcMediaPlayer::startMedia(const MediaSource &source, qint64 startMs, bool play)
{
    const QByteArray address = source.address.toUtf8();
    libvlc_media_t *media = source.kind == MediaSource::Kind::network ? libvlc_media_new_location(m_instance->get(), address.constData())
                                                                      : libvlc_media_new_path(m_instance->get(), address.constData());
    if (!media) {
        // Still one outcome for this opening, as libVLC would report it.
        m_error = QStringLiteral("the source cannot be opened");
        m_lastState = MediaPlaybackState{false, false, false, true};
        // The signal below is the outcome, so deliverState() must not report another.
        m_outcomePending = false;
        Q_EMIT playbackStateChanged(m_lastState);
        return;
    }
    // libVLC takes seconds: 12345 ms becomes :start-time=12.345.
    if (startMs > 0)
        libvlc_media_add_option(media, QStringLiteral(":start-time=%1").arg(startMs / 1000.0, 0, 'f', 3).toUtf8().constData());
    m_error.clear();
    libvlc_media_player_set_media(m_player, media); // the former source has stopped when it returns
    libvlc_media_release(media);
    // Reset between the two calls: after set_media, as the former source may still send events
    // until it returns, and before play, whose events must not be overwritten.
    m_engineState = EngineState::stopped;
    m_errorSeen = false;
    m_playedSinceOpen = false;
    if (play) {
        m_buffering = 0;
        // Makes deliverState() report the next outcome even if it equals the last one.
        m_outcomePending = true;
        libvlc_media_player_play(m_player);
    }
}

void VlcMediaPlayer::play()
{
    if (m_player)
        libvlc_media_player_play(m_player);
}

void VlcMediaPlayer::pause()
{
    if (m_player)
        libvlc_media_player_set_pause(m_player, 1);
}

void VlcMediaPlayer::stop()
{
    if (!m_player)
        return;
    // Events of this stop are delivered by queued hops, which run after the fields below are
    // settled.
    libvlc_media_player_stop(m_player);
    // Stopped by the listener: whatever the source did before is over.
    m_errorSeen = false;
    m_engineState = EngineState::stopped;
}

void VlcMediaPlayer::seek(qint64 positionMs)
{
    if (m_player)
        libvlc_media_player_set_time(m_player, std::max<qint64>(0, positionMs));
}

void VlcMediaPlayer::setVolume(double volume)
{
    m_volume = std::clamp(volume, 0.0, 1.0);
    // libVLC counts in percent: 0.5 becomes 50, and 1.0, the top of the range here, 100.
    if (m_player)
        libvlc_audio_set_volume(m_player, static_cast<int>(std::lround(m_volume * 100)));
}

void VlcMediaPlayer::setUserAgent(const QString &userAgent)
{
    m_userAgent = userAgent;
    if (m_instance && m_instance->get()) {
        const QByteArray text = userAgent.toUtf8();
        libvlc_set_user_agent(m_instance->get(), text.constData(), text.constData());
    }
}

// The state the engine's events carried, not the one it has when this runs: by the time a
// hop arrives, a source that failed to open may already read "ended".
MediaPlaybackState VlcMediaPlayer::playbackState() const
{
    if (!m_player)
        return {};
    const EngineState state = m_engineState;
    // After an error libVLC stops the source on its own; a source that ends before it ever
    // played could not be played either.
    const bool over = state == EngineState::ended || state == EngineState::stopped || state == EngineState::error;
    // Opening then ended is a failure; opening, playing, ended is a completion. An error followed
    // by an end stays a failure through m_errorSeen.
    const bool failed = state == EngineState::error || (over && m_errorSeen) || (state == EngineState::ended && !m_playedSinceOpen);
    return MediaPlaybackState{state == EngineState::playing, libvlc_media_player_is_seekable(m_player) != 0,
                              state == EngineState::ended && !failed, failed};
}

qint64 VlcMediaPlayer::position() const
{
    return m_player ? std::max<qint64>(0, libvlc_media_player_get_time(m_player)) : 0;
}

qint64 VlcMediaPlayer::duration() const
{
    return m_player ? std::max<qint64>(0, libvlc_media_player_get_length(m_player)) : 0;
}

QImage VlcMediaPlayer::videoFrame() const
{
    QMutexLocker lock(&m_frameMutex);
    return m_frame;
}

// On libVLC's threads.
void VlcMediaPlayer::onEvent(const libvlc_event_t *event, void *data)
{
    auto *self = static_cast<VlcMediaPlayer *>(data);
    switch (event->type) {
    case libvlc_MediaPlayerTimeChanged:
        self->hop(self->m_positionPending, &VlcMediaPlayer::deliverPosition);
        break;
    case libvlc_MediaPlayerEncounteredError:
        self->m_errorSeen = true;
        self->m_engineState = EngineState::error;
        self->hop(self->m_errorPending, &VlcMediaPlayer::deliverError);
        break;
    case libvlc_MediaPlayerBuffering:
        self->m_buffering = std::clamp(static_cast<int>(event->u.media_player_buffering.new_cache), 0, 100);
        self->hop(self->m_statePending, &VlcMediaPlayer::deliverState);
        break;
    case libvlc_MediaPlayerPlaying:
        // Playing comes after buffering, also when the buffering events were folded away.
        self->m_buffering = 100;
        self->m_playedSinceOpen = true;
        self->m_engineState = EngineState::playing;
        self->hop(self->m_statePending, &VlcMediaPlayer::deliverState);
        break;
    case libvlc_MediaPlayerStopped: {
        // libVLC reports "stopped" also when the input of a source that ended or failed goes
        // away: the source stays ended or failed. Our own stop sets the state itself.
        EngineState state = self->m_engineState;
        if (state != EngineState::ended && state != EngineState::error)
            self->m_engineState = EngineState::stopped;
        self->hop(self->m_statePending, &VlcMediaPlayer::deliverState);
        break;
    }
    // Events without a state of their own still hop, because whether the source can seek is part
    // of the state delivered.
    default:
        if (const std::optional<EngineState> state = engineStateOf(event->type))
            self->m_engineState = *state;
        self->hop(self->m_statePending, &VlcMediaPlayer::deliverState);
        break;
    }
}

std::optional<VlcMediaPlayer::EngineState> VlcMediaPlayer::engineStateOf(int eventType)
{
    switch (eventType) {
    case libvlc_MediaPlayerOpening:
        return EngineState::opening;
    case libvlc_MediaPlayerPaused:
        return EngineState::paused;
    case libvlc_MediaPlayerEndReached:
        return EngineState::ended;
    default:
        return std::nullopt; // buffering, time, length and seekable leave the state as it is
    }
}

// Runs the handler on this object's thread. While pending is set, further events add no call, so a
// burst of 50 time changes that arrives before the hop runs gives one positionChanged.
void VlcMediaPlayer::hop(std::atomic_bool &pending, void (VlcMediaPlayer::*handler)())
{
    if (pending.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this, &pending, handler] {
            // Cleared before the handler reads anything: an event that comes during it queues
            // another hop, so its news is not lost.
            pending = false;
            (this->*handler)();
        },
        Qt::QueuedConnection);
}

void VlcMediaPlayer::deliverState()
{
    const MediaPlaybackState state = playbackState();
    const bool outcome = state.playing || state.completed || state.failed;
    // Repeats are dropped, except the first outcome of an opening: when two sources fail in a row
    // and the states between were folded away, the second failure equals the first, yet is
    // reported too.
    if (state == m_lastState && !(outcome && m_outcomePending))
        return;
    if (outcome)
        m_outcomePending = false;
    // Covers a source that failed without an error event, by ending before it played; a text
    // already set is kept.
    if (state.failed && m_error.isEmpty()) {
        const QString detail = m_instance->lastError();
        m_error = detail.isEmpty() ? QStringLiteral("the source could not be played") : detail;
        toolkit::log(toolkit::LogLevel::Warning, kTag, QStringLiteral("player %1: %2").arg(m_id).arg(m_error));
    }
    if (state.playing && !m_lastState.playing)
        setVolume(m_volume); // a new audio output starts at its own volume
    // Stored before the signal, because a listener may call open() from it and change m_lastState
    // again.
    m_lastState = state;
    Q_EMIT playbackStateChanged(state);
}

void VlcMediaPlayer::deliverPosition()
{
    Q_EMIT positionChanged(position());
}

void VlcMediaPlayer::deliverError()
{
    // The text is set before deliverState() emits, so that it is there when a listener hears of
    // the failure.
    const QString detail = m_instance->lastError();
    m_error = detail.isEmpty() ? QStringLiteral("the source could not be played") : detail;
    toolkit::log(toolkit::LogLevel::Warning, kTag, QStringLiteral("player %1: %2").arg(m_id).arg(m_error));
    deliverState();
}

void VlcMediaPlayer::deliverFrame()
{
    Q_EMIT videoFrameChanged();
}

// Asks libVLC for frames of 4 bytes per pixel at the size it offers, in the layout that QImage's
// Format_RGB32 reads. A 1280 x 720 video gives a pitch of 5120 bytes, 720 lines and a buffer of
// 3686400 bytes.
unsigned VlcMediaPlayer::onVideoFormat(void **opaque, char *chroma, unsigned *width, unsigned *height, unsigned *pitches,
                                       unsigned *lines)
{
    auto *self = static_cast<VlcMediaPlayer *>(*opaque);
    std::memcpy(chroma, "RV32", 4);
    QMutexLocker lock(&self->m_frameMutex);
    self->m_frameWidth = static_cast<int>(*width);
    self->m_frameHeight = static_cast<int>(*height);
    pitches[0] = *width * 4;
    lines[0] = *height;
    self->m_decodeBuffer.resize(static_cast<qsizetype>(pitches[0]) * lines[0]);
    return 1;
}

void *VlcMediaPlayer::onVideoLock(void *opaque, void **planes)
{
    auto *self = static_cast<VlcMediaPlayer *>(opaque);
    planes[0] = self->m_decodeBuffer.data();
    return nullptr;
}

void VlcMediaPlayer::onVideoDisplay(void *opaque, void *)
{
    auto *self = static_cast<VlcMediaPlayer *>(opaque);
    {
        QMutexLocker lock(&self->m_frameMutex);
        const QImage view(reinterpret_cast<const uchar *>(self->m_decodeBuffer.constData()), self->m_frameWidth, self->m_frameHeight,
                          self->m_frameWidth * 4, QImage::Format_RGB32);
        // A deep copy: the view only borrows the decode buffer, which the next frame overwrites,
        // while readers keep the image videoFrame() gave them.
        self->m_frame = view.copy();
    }
    // Frames that come faster than the object's thread handles them share one hop, and
    // videoFrame() then gives the newest.
    self->hop(self->m_framePending, &VlcMediaPlayer::deliverFrame);
}

} // namespace platform
