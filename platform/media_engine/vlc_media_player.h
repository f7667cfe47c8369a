#pragma once

#include "platform/media_engine/media_engine.h"

#include <QByteArray>
#include <QMutex>

#include <atomic>
#include <memory>

struct libvlc_media_player_t;
struct libvlc_event_t;

namespace platform {

class VlcInstance;

// A libVLC player on an instance of its own. libVLC reports on its own threads: the
// callbacks only record what they need and hop to this object's thread with a queued call,
// folding a burst of events into one hop; every signal is emitted on the UI thread. Video
// frames arrive through libVLC's frame callbacks as 32-bit RGB.
class VlcMediaPlayer final : public IMediaPlayer
{
    Q_OBJECT
public:
    VlcMediaPlayer(int id, const QStringList &arguments, QObject *parent = nullptr);
    // Stops, detaches the events, releases the player, then the instance.
    ~VlcMediaPlayer() override;

    bool isValid() const { return m_player != nullptr; }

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

    const int m_id;
    std::unique_ptr<VlcInstance> m_instance;
    libvlc_media_player_t *m_player = nullptr;
    double m_volume = 1.0;
    QString m_error;
    MediaPlaybackState m_lastState;

    std::atomic_int m_buffering{100};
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
