#pragma once

#include "platform/media_engine/media_engine.h"
#include "platform/scheduler.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>

namespace fakes {

// A media player that plays nothing: it records every call ("open <address>", "play",
// "pause", "stop", "seek <ms>") and its state, position and duration are what the test
// sets. Opening starts playing at 0 and, unless told otherwise, makes the source seekable.
// As libVLC's, a source that played to its end (complete) still says whether it is seekable,
// but neither plays nor moves again until it is opened anew: a seek of it is not in seeks.
class FakeMediaPlayer final : public platform::IMediaPlayer
{
    Q_OBJECT
public:
    FakeMediaPlayer(int id, QStringList playerArguments);

    int id() const override { return m_id; }
    void open(const platform::MediaSource &source) override;
    void play() override;
    void pause() override;
    void stop() override;
    void seek(qint64 positionMs) override;
    void setVolume(double volume) override;
    double volume() const override { return m_volume; }
    void setUserAgent(const QString &userAgent) override { m_userAgent = userAgent; }

    platform::MediaPlaybackState playbackState() const override { return m_state; }
    qint64 position() const override { return m_position; }
    qint64 duration() const override { return m_duration; }
    int bufferingProgress() const override { return m_buffering; }
    QString errorText() const override { return m_error; }
    QImage videoFrame() const override { return m_frame; }

    // What the test scripts. Each state change is reported like the engine reports it; the
    // outcome of an opening (playing, ended or failed) is reported even when it equals the
    // state before.
    bool seekableOnOpen = true;
    // Opening (and playing what was just opened) reports nothing until the test sets the
    // outcome, as a busy engine folds its events.
    bool foldsOpening = false;
    // While playing, the position moves on by a second every second of the scheduler's
    // time, each step reported, as audio that flows; otherwise it stays where it was set.
    void setAdvancesWhilePlaying(bool advances);
    void setState(platform::MediaPlaybackState state);
    void setSeekable(bool seekable);
    void complete();                // the source played to its end
    void fail(const QString &text); // the source broke off with this error
    void setDuration(qint64 ms) { m_duration = ms; }
    void setPosition(qint64 ms) { m_position = ms; }
    void setBuffering(int progress) { m_buffering = progress; }
    void setError(const QString &text) { m_error = text; }
    void setFrame(const QImage &frame);

    const QStringList arguments;
    QStringList calls;
    QList<platform::MediaSource> opened;
    QList<qint64> seeks;
    QString userAgent() const { return m_userAgent; }
    // The calls made since the last clear, then cleared.
    QStringList takeCalls();

private:
    const int m_id;
    void followPlaying();

    platform::MediaPlaybackState m_state;
    bool m_outcomePending = false;
    bool m_advances = false;
    platform::ScheduledTimer m_advance;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    int m_buffering = 100;
    double m_volume = 1.0;
    QString m_error;
    QString m_userAgent;
    QImage m_frame;
};

// What one fake recorder was asked to do; kept by the engine beyond the recorder's life.
struct FakeRecording
{
    int id = 0;
    platform::MediaSource source;
    QString outputFile;
    bool running = false;
    int disposals = 0;
    QPointer<class FakeMediaRecorder> recorder;
};

// A recorder that creates its output file empty when it starts and writes only what the
// test gives it. Like libVLC's, it reports started on a later turn of the event loop, unless
// the engine holds it back (confirmStart then reports it).
class FakeMediaRecorder final : public platform::IMediaRecorder
{
    Q_OBJECT
public:
    FakeMediaRecorder(std::shared_ptr<FakeRecording> recording, bool starts, bool confirms);

    bool start() override;
    // Closes at once.
    void dispose() override;
    bool isClosed() const override { return !m_recording->running; }
    void confirmStart();
    // Audio received.
    void write(const QByteArray &bytes);
    // The recording stops on its own (its source ended or failed).
    void end(const QString &reason);
    // The file cannot be written any more (a full disk) or could not be created.
    void failWriting(const QString &reason);

private:
    std::shared_ptr<FakeRecording> m_recording;
    const bool m_starts;
    const bool m_confirms;
};

// The fake engine, installed as the platform's while it lives.
class FakeMediaEngine final : public platform::IMediaEngine
{
public:
    FakeMediaEngine();
    ~FakeMediaEngine() override;
    FakeMediaEngine(const FakeMediaEngine &) = delete;
    FakeMediaEngine &operator=(const FakeMediaEngine &) = delete;

    std::unique_ptr<platform::IMediaPlayer> createPlayer(int id, const QStringList &arguments) override;
    std::unique_ptr<platform::IMediaRecorder> createRecorder(int id, const platform::MediaSource &source,
                                                             const QString &outputFile) override;

    // Whether the recorders made from now on can start, and report on their own that they
    // have started.
    bool recordersStart = true;
    // Whether the players made from now on advance while playing (see FakeMediaPlayer).
    bool playersAdvance = false;
    bool recordersConfirmStart = true;
    QList<QPointer<FakeMediaPlayer>> players;
    QList<std::shared_ptr<FakeRecording>> recordings;
    FakeMediaPlayer *lastPlayer() const { return players.isEmpty() ? nullptr : players.last().data(); }
};

} // namespace fakes
