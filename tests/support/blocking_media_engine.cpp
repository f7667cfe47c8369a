/*
 * Gives a test a log of player calls and a way to freeze stops across threads. The engine's
 * players share one gate: they log calls there, and stopping, reopening or destroying a player
 * that has a source waits in passThrough until release. One mutex guards the gate's whole state.
 */
#include "tests/support/blocking_media_engine.h"

#include "platform/media_engine/threaded_media_player.h"

#include <QMutexLocker>

namespace fakes {

void BlockingGate::hold()
{
    const QMutexLocker lock(&m_mutex);
    m_held = true;
}

void BlockingGate::release()
{
    const QMutexLocker lock(&m_mutex);
    m_held = false;
    // Several players may be waiting on their own threads, so wake them all.
    m_released.wakeAll();
}

void BlockingGate::passThrough()
{
    QMutexLocker lock(&m_mutex);
    // The wait frees the mutex, so other threads can still record or release. The loop covers
    // spurious wakeups and a new hold set before this thread runs.
    while (m_held)
        m_released.wait(&m_mutex);
}

void BlockingGate::record(const QString &call)
{
    const QMutexLocker lock(&m_mutex);
    m_calls.append(call);
}

QStringList BlockingGate::calls() const
{
    const QMutexLocker lock(&m_mutex);
    return m_calls;
}

int BlockingGate::alive() const
{
    const QMutexLocker lock(&m_mutex);
    return m_alive;
}

void BlockingGate::born()
{
    const QMutexLocker lock(&m_mutex);
    ++m_alive;
}

void BlockingGate::gone()
{
    const QMutexLocker lock(&m_mutex);
    --m_alive;
}

BlockingMediaPlayer::BlockingMediaPlayer(int number, std::shared_ptr<BlockingGate> gate)
    : m_number(number)
    , m_gate(std::move(gate))
{
    m_gate->born();
}

BlockingMediaPlayer::~BlockingMediaPlayer()
{
    // Logged before the wait and uncounted after it: a player stuck here still shows in alive.
    record(QStringLiteral("release"));
    if (m_hasSource)
        m_gate->passThrough();
    m_gate->gone();
}

void BlockingMediaPlayer::record(const QString &call)
{
    m_gate->record(QStringLiteral("%1 %2").arg(m_number).arg(call));
}

void BlockingMediaPlayer::setPlaying(bool playing)
{
    m_state.playing = playing;
    Q_EMIT playbackStateChanged(m_state);
    // Each start moves the position on by 1000, so open, which resets it to 0, reports 1000.
    if (playing)
        Q_EMIT positionChanged(m_position += 1000);
}

void BlockingMediaPlayer::open(const platform::MediaSource &source)
{
    if (m_hasSource)
        m_gate->passThrough(); // the former source stops first
    // Logged only once the former source has let go, whereas stop logs before it waits.
    record(QStringLiteral("open ") + source.address);
    m_hasSource = true;
    m_position = 0;
    setPlaying(true);
}

void BlockingMediaPlayer::play()
{
    record(QStringLiteral("play"));
    if (m_hasSource && !m_state.playing)
        setPlaying(true);
}

void BlockingMediaPlayer::pause()
{
    record(QStringLiteral("pause"));
    if (m_state.playing)
        setPlaying(false);
}

void BlockingMediaPlayer::stop()
{
    record(QStringLiteral("stop"));
    // m_hasSource stays true afterwards, so destroying a stopped player waits at a held gate
    // again.
    if (m_hasSource)
        m_gate->passThrough();
    if (m_state.playing)
        setPlaying(false);
}

void BlockingMediaPlayer::seek(qint64 positionMs)
{
    record(QStringLiteral("seek %1").arg(positionMs));
    m_position = positionMs;
}

BlockingMediaEngine::BlockingMediaEngine()
{
    platform::installMediaEngine(this);
}

BlockingMediaEngine::~BlockingMediaEngine()
{
    platform::installMediaEngine(nullptr);
}

std::unique_ptr<platform::IMediaPlayer> BlockingMediaEngine::createPlayer(int id, const QStringList &)
{
    // The factory holds shared pointers, not the engine. Numbers follow the order in which
    // factories run, not id.
    return std::make_unique<platform::ThreadedMediaPlayer>(id, [gate = gate, made = m_made] {
        return std::make_unique<BlockingMediaPlayer>(++*made, gate);
    });
}

std::unique_ptr<platform::IMediaRecorder> BlockingMediaEngine::createRecorder(int id, const platform::MediaSource &source,
                                                                              const QString &outputFile)
{
    return m_recorders.createRecorder(id, source, outputFile);
}

} // namespace fakes
