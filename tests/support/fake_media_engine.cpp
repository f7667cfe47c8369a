/*
 * Plays, records and opens no media: players and recorders change state when their methods are
 * called, and the engine hands them out while keeping a handle on each. In a player the state
 * changes pass through setState, which drops repeats, starts or cancels the position timer and
 * then emits. A recorder and the engine share one FakeRecording, so what the recorder did can
 * still be read after it is destroyed. The caller owns the players and recorders, and the engine's
 * pointers to them turn null when they go.
 */
#include "tests/support/fake_media_engine.h"

#include "platform/platform_services.h"

#include <QFile>

#include <algorithm>

namespace fakes {

FakeMediaPlayer::FakeMediaPlayer(int id, QStringList playerArguments)
    : arguments(std::move(playerArguments))
    , m_id(id)
{
}

void FakeMediaPlayer::open(const platform::MediaSource &source)
{
    calls.append(QStringLiteral("open ") + source.address);
    opened.append(source);
    m_position = 0;
    m_error.clear();
    // Stays set until a playing, completed or failed state arrives, so a stop in between leaves it
    // set.
    m_outcomePending = true;
    if (!foldsOpening)
        setState({true, seekableOnOpen, false, false});
}

void FakeMediaPlayer::play()
{
    calls.append(QStringLiteral("play"));
    if (m_state.completed)
        return; // the stream of an ended source is over
    // With foldsOpening, a play straight after open is only recorded in calls; once the outcome
    // has been set, play reports as usual.
    if (!(foldsOpening && m_outcomePending))
        setState({true, m_state.seekable, false, false});
}

void FakeMediaPlayer::pause()
{
    calls.append(QStringLiteral("pause"));
    // Keeps completed and failed, so pausing an ended source leaves it ended.
    setState({false, m_state.seekable, m_state.completed, m_state.failed});
}

void FakeMediaPlayer::stop()
{
    calls.append(QStringLiteral("stop"));
    m_position = 0;
    // Seekable is cleared too, so a play after stop reports a source that cannot be sought until
    // open or setSeekable says otherwise.
    setState({false, false, false});
}

void FakeMediaPlayer::seek(qint64 positionMs)
{
    calls.append(QStringLiteral("seek %1").arg(positionMs));
    if (m_state.completed)
        return; // the stream of an ended source is over
    seeks.append(positionMs);
    m_position = positionMs;
    // While the state is unchanged and no outcome is pending, setState drops this, so the seek
    // shows only in position(), seeks and calls.
    setState({m_state.playing, m_state.seekable, false, m_state.failed});
}

void FakeMediaPlayer::setVolume(double volume)
{
    m_volume = std::clamp(volume, 0.0, 1.0);
}

void FakeMediaPlayer::setState(platform::MediaPlaybackState state)
{
    const bool outcome = state.playing || state.completed || state.failed;
    // Opening a second seekable source while one plays gives the same state again, yet it is
    // emitted because the outcome is pending; setting that state once more is dropped.
    if (state == m_state && !(outcome && m_outcomePending))
        return;
    // Cleared before the signal, so a slot that calls back into the player finds the opening
    // settled.
    if (outcome)
        m_outcomePending = false;
    m_state = state;
    followPlaying();
    Q_EMIT playbackStateChanged(state);
}

void FakeMediaPlayer::setAdvancesWhilePlaying(bool advances)
{
    m_advances = advances;
    followPlaying();
}

void FakeMediaPlayer::followPlaying()
{
    if (!m_advances || !m_state.playing) {
        m_advance.cancel();
        return;
    }
    // A running timer is kept, so a seek or a seekable change while playing does not restart the
    // current second.
    if (m_advance.isActive())
        return;
    m_advance = platform::scheduler().periodic(
        1000,
        [this] {
            // Counts on from wherever the position stands: after a seek to 5000 the next step
            // reports 6000. The duration is not consulted.
            m_position += 1000;
            Q_EMIT positionChanged(m_position);
        },
        this);
}

void FakeMediaPlayer::setSeekable(bool seekable)
{
    setState({m_state.playing, seekable, m_state.completed, m_state.failed});
}

void FakeMediaPlayer::complete()
{
    // Set before the state, so a slot on playbackStateChanged already reads the end position.
    m_position = m_duration;
    setState({false, m_state.seekable, true, false});
}

void FakeMediaPlayer::fail(const QString &text)
{
    m_error = text;
    setState({false, m_state.seekable, false, true});
}

void FakeMediaPlayer::setFrame(const QImage &frame)
{
    m_frame = frame;
    Q_EMIT videoFrameChanged();
}

QStringList FakeMediaPlayer::takeCalls()
{
    return std::exchange(calls, {});
}

FakeMediaRecorder::FakeMediaRecorder(std::shared_ptr<FakeRecording> recording, bool starts, bool confirms)
    : m_recording(std::move(recording))
    , m_starts(starts)
    , m_confirms(confirms)
{
    m_recording->recorder = this;
}

bool FakeMediaRecorder::start()
{
    m_recording->running = m_starts;
    if (m_starts)
        QFile(m_recording->outputFile).open(QIODevice::WriteOnly);
    // Queued, so started arrives after start has returned and the caller has had time to connect
    // or dispose.
    if (m_starts && m_confirms)
        QMetaObject::invokeMethod(this, &FakeMediaRecorder::confirmStart, Qt::QueuedConnection);
    return m_starts;
}

void FakeMediaRecorder::confirmStart()
{
    // A recording that was disposed of or ended before this turn reports no start.
    if (m_recording->running)
        Q_EMIT started();
}

void FakeMediaRecorder::dispose()
{
    m_recording->running = false;
    // Counts each call, so disposing twice shows as 2; no ended signal is sent.
    ++m_recording->disposals;
}

void FakeMediaRecorder::write(const QByteArray &bytes)
{
    QFile file(m_recording->outputFile);
    if (file.open(QIODevice::Append))
        file.write(bytes);
}

void FakeMediaRecorder::end(const QString &reason)
{
    // Cleared first, so isClosed() is already true in a slot on ended; the signal's second
    // argument tells a write failure from a plain end.
    m_recording->running = false;
    Q_EMIT ended(reason, false);
}

void FakeMediaRecorder::failWriting(const QString &reason)
{
    m_recording->running = false;
    Q_EMIT ended(reason, true);
}

FakeMediaEngine::FakeMediaEngine()
{
    platform::installMediaEngine(this);
}

FakeMediaEngine::~FakeMediaEngine()
{
    platform::installMediaEngine(nullptr);
}

std::unique_ptr<platform::IMediaPlayer> FakeMediaEngine::createPlayer(int id, const QStringList &arguments)
{
    auto player = std::make_unique<FakeMediaPlayer>(id, arguments);
    // The flag is read once here; changing playersAdvance later leaves this player as it is.
    player->setAdvancesWhilePlaying(playersAdvance);
    players.append(player.get());
    return player;
}

std::unique_ptr<platform::IMediaRecorder> FakeMediaEngine::createRecorder(int id, const platform::MediaSource &source,
                                                                          const QString &outputFile)
{
    auto recording = std::make_shared<FakeRecording>();
    recording->id = id;
    recording->source = source;
    recording->outputFile = outputFile;
    recordings.append(recording);
    return std::make_unique<FakeMediaRecorder>(recording, recordersStart, recordersConfirmStart);
}

} // namespace fakes
