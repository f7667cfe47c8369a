#pragma once

#include "platform/media_engine/media_engine.h"

#include <QImage>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

// A player whose engine calls run on threads of their own, so that none of them can hold up
// the interface: a stream server that goes silent makes the engine's stop (and every call that
// stops the stream before it, such as opening another source) wait as long as the server does.
//
// Each source plays on an engine player of its own ("a lane": the player and the thread it
// lives on). Opening another source, or stopping, hands the current lane's player to its
// thread to stop and release, however long that takes, and the next source opens at once on
// a fresh lane. Calls are queued to the current lane in the order they were made; what the
// engine player reports comes back to this object's thread in order, and what a lane reports
// after it was left is dropped. The state, position and the rest are those the current lane
// reported last, so reading them never waits either.
class ThreadedMediaPlayer final : public IMediaPlayer
{
    Q_OBJECT
public:
    // Makes an engine player; called on the lane's thread, which the player then lives on.
    using Factory = std::function<std::unique_ptr<IMediaPlayer>()>;

    ThreadedMediaPlayer(int id, Factory factory, QObject *parent = nullptr);
    // Hands the current lane to its thread to stop and release; returns at once.
    ~ThreadedMediaPlayer() override;

    int id() const override { return m_id; }
    void open(const MediaSource &source) override;
    // After a stop, opens the last source again, as a stopped engine player plays its source
    // from the start.
    void play() override;
    void pause() override;
    void stop() override;
    void seek(qint64 positionMs) override;
    void setVolume(double volume) override;
    double volume() const override { return m_volume; }
    void setUserAgent(const QString &userAgent) override;

    MediaPlaybackState playbackState() const override { return m_report.state; }
    qint64 position() const override { return m_report.position; }
    qint64 duration() const override { return m_report.duration; }
    int bufferingProgress() const override { return m_report.buffering; }
    QString errorText() const override { return m_report.error; }
    QImage videoFrame() const override { return m_frame; }

private:
    struct Lane;
    // What a lane's player told, read on its thread when it told it.
    struct Report
    {
        MediaPlaybackState state;
        qint64 position = 0;
        qint64 duration = 0;
        int buffering = 100;
        QString error;
    };
    enum class News {
        state,
        position,
        frame
    };

    // The current lane, made when there is none.
    Lane &lane();
    void startLane();
    // Leaves the current lane: its player is stopped and released on its thread.
    void retireLane();
    void post(std::function<void(IMediaPlayer &)> command);
    static void relay(const std::shared_ptr<Lane> &lane, News news, const Report &report, const QImage &frame);
    void receive(quint64 serial, News news, const Report &report, const QImage &frame);

    const int m_id;
    const Factory m_factory;
    std::shared_ptr<Lane> m_lane;
    quint64 m_lanes = 0;
    quint64 m_reports = 0; // reports received from the lanes
    std::optional<MediaSource> m_source;
    double m_volume = 1.0;
    QString m_userAgent;
    Report m_report;
    QImage m_frame;
};

} // namespace platform
