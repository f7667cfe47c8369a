#pragma once

#include "platform/media_engine/media_engine.h"

#include <QByteArray>
#include <QMutex>

#include <atomic>
#include <memory>
#include <optional>

struct libvlc_media_player_t;
struct libvlc_event_t;

namespace platform {

class VlcInstance;

// Whether the machine's sound device can be opened, shared by the players of one engine.
struct VlcAudioOutput
{
    static const QString kNoOutputArgument;   // "--aout=adummy"
    static const QString kUnavailableMessage; // logged once per engine
    std::atomic_bool unavailable{false};
};

// A libVLC player on an instance of its own. libVLC reports on its own threads: the
// callbacks only record what they need and hop to this object's thread with a queued call,
// folding a burst of events into one hop; every signal is emitted on the UI thread. Video
// frames arrive through libVLC's frame callbacks as 32-bit RGB.
//
// When the sound device cannot be opened, the player makes its instance again with no audio
// output and reopens its source where it was; the players made afterwards by the same
// engine start without an audio output.
class VlcMediaPlayer final : public IMediaPlayer
{
    Q_OBJECT
public:
    VlcMediaPlayer(int id, const QStringList &arguments, std::shared_ptr<VlcAudioOutput> audioOutput = {}, QObject *parent = nullptr);
    // Stops, detaches the events, releases the player, then the instance.
    ~VlcMediaPlayer() override;

    bool isValid() const { return m_player != nullptr; }
    // Whether this player plays into no audio output (asked for, or fallen back to).
    bool hasNoAudioOutput() const { return m_noAudioOutput; }

    int id() const override { return m_id; }
    void open(const MediaSource &source) override;
    void play() override;
    void pause() override;
    void stop() override;
    void seek(qint64 positionMs) override;
    void setVolume(double volume) override;
    double volume() const override { return m_volume; }
    void setUserAgent(const QString &userAgent) override;

    MediaPlaybackState playbackState() const override;
    qint64 position() const override;
    qint64 duration() const override;
    int bufferingProgress() const override { return m_buffering.load(); }
    QString errorText() const override { return m_error; }
    QImage videoFrame() const override;

private:
    // What the engine's events said the player does.
    enum class EngineState {
        stopped,
        opening,
        playing,
        paused,
        ended,
        error
    };
    static std::optional<EngineState> engineStateOf(int eventType);
    static void onEvent(const libvlc_event_t *event, void *data);
    static unsigned onVideoFormat(void **opaque, char *chroma, unsigned *width, unsigned *height, unsigned *pitches,
                                  unsigned *lines);
    static void *onVideoLock(void *opaque, void **planes);
    static void onVideoDisplay(void *opaque, void *picture);

    // Queued hops to this object's thread; a hop already on its way takes the newer news.
    void hop(std::atomic_bool &pending, void (VlcMediaPlayer::*handler)());
    void deliverState();
    void deliverPosition();
    void deliverError();
    void deliverFrame();
    void setEventsAttached(bool attached);
    // Makes the instance and the player; with noAudioOutput, plays into no audio output.
    void create(bool noAudioOutput);
    void release();
    // Sets the source on the player, to start at startMs, and plays it when asked.
    void startMedia(const MediaSource &source, qint64 startMs, bool play);
    void fallBackToNoAudioOutput();

    const int m_id;
    const QStringList m_arguments;
    const std::shared_ptr<VlcAudioOutput> m_audioOutput;
    std::unique_ptr<VlcInstance> m_instance;
    libvlc_media_player_t *m_player = nullptr;
    bool m_noAudioOutput = false;
    std::optional<MediaSource> m_source;
    QString m_userAgent;
    double m_volume = 1.0;
    QString m_error;
    MediaPlaybackState m_lastState;
    // Set by opening a source until its outcome (playing, ended or failed) is reported: that
    // one is reported even when it equals the state reported last, since libVLC folds its
    // events on a busy machine and a second failure looks exactly like the first.
    bool m_outcomePending = false;

    std::atomic_int m_buffering{100};
    std::atomic<EngineState> m_engineState{EngineState::stopped};
    // Since the source was opened: an error was reported; it played.
    std::atomic_bool m_errorSeen{false};
    std::atomic_bool m_playedSinceOpen{false};
    std::atomic_bool m_statePending{false};
    std::atomic_bool m_positionPending{false};
    std::atomic_bool m_errorPending{false};
    std::atomic_bool m_framePending{false};

    mutable QMutex m_frameMutex;
    QByteArray m_decodeBuffer; // written by libVLC between lock and display
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    QImage m_frame;
};

} // namespace platform
