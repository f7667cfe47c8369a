#pragma once

#include "platform/media_engine/media_engine.h"
#include "tests/support/fake_media_engine.h"

#include <QMutex>
#include <QStringList>
#include <QWaitCondition>

#include <atomic>
#include <memory>

namespace fakes {

// What the blocking players share with the test, across their threads: the calls they got,
// and a gate that holds every stop, as a stream server that went silent holds the engine's.
class BlockingGate
{
public:
    // From now on a stop waits until release.
    void hold();
    void release();
    // Called by the players: waits while the gate is held.
    void passThrough();

    void record(const QString &call);
    QStringList calls() const;
    int alive() const;
    void born();
    void gone();

private:
    mutable QMutex m_mutex;
    QWaitCondition m_released;
    bool m_held = false;
    QStringList m_calls;
    int m_alive = 0;
};

// A player that plays at once what it opens, and whose stop (also the one that comes with
// opening another source, or with its release) waits at the gate. Its calls are recorded as
// "<player> <call>", players counted from 1.
class BlockingMediaPlayer final : public platform::IMediaPlayer
{
    Q_OBJECT
public:
    BlockingMediaPlayer(int number, std::shared_ptr<BlockingGate> gate);
    ~BlockingMediaPlayer() override;

    int id() const override { return 0; }
    void open(const platform::MediaSource &source) override;
    void play() override;
    void pause() override;
    void stop() override;
    void seek(qint64 positionMs) override;
    void setVolume(double volume) override { m_volume = volume; }
    double volume() const override { return m_volume; }
    void setUserAgent(const QString &) override {}

    platform::MediaPlaybackState playbackState() const override { return m_state; }
    qint64 position() const override { return m_position; }
    qint64 duration() const override { return 0; }
    int bufferingProgress() const override { return 100; }
    QString errorText() const override { return {}; }
    QImage videoFrame() const override { return {}; }

private:
    void record(const QString &call);
    void setPlaying(bool playing);

    const int m_number;
    const std::shared_ptr<BlockingGate> m_gate;
    bool m_hasSource = false;
    platform::MediaPlaybackState m_state;
    qint64 m_position = 0;
    double m_volume = 1.0;
};

// Players that each live on threads of their own (as the run's engine makes them) over
// blocking players; recorders from a fake engine.
class BlockingMediaEngine final : public platform::IMediaEngine
{
public:
    // Installed as the platform's while it lives.
    BlockingMediaEngine();
    ~BlockingMediaEngine() override;
    BlockingMediaEngine(const BlockingMediaEngine &) = delete;
    BlockingMediaEngine &operator=(const BlockingMediaEngine &) = delete;

    std::unique_ptr<platform::IMediaPlayer> createPlayer(int id, const QStringList &arguments) override;
    std::unique_ptr<platform::IMediaRecorder> createRecorder(int id, const platform::MediaSource &source,
                                                             const QString &outputFile) override;

    const std::shared_ptr<BlockingGate> gate = std::make_shared<BlockingGate>();

private:
    FakeMediaEngine m_recorders;
    std::shared_ptr<std::atomic_int> m_made = std::make_shared<std::atomic_int>(0);
};

} // namespace fakes
