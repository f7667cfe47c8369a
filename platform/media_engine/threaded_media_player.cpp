#include "platform/media_engine/threaded_media_player.h"

#include "platform/media_engine/media_workers.h"

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>

namespace platform {

struct ThreadedMediaPlayer::Lane
{
    quint64 serial = 0;
    QObject *anchor = nullptr;            // lives on the lane's thread; the calls are queued to it
    std::unique_ptr<IMediaPlayer> player; // made, used and released on the lane's thread
    bool hadSource = false;               // read and written on the owner's thread only

    QMutex mutex;
    ThreadedMediaPlayer *owner = nullptr; // cleared when the lane is left
};

ThreadedMediaPlayer::ThreadedMediaPlayer(int id, Factory factory, QObject *parent)
    : IMediaPlayer(parent)
    , m_id(id)
    , m_factory(std::move(factory))
{
    startLane(); // the engine starts up before the first source is opened
}

ThreadedMediaPlayer::~ThreadedMediaPlayer()
{
    retireLane();
}

ThreadedMediaPlayer::Lane &ThreadedMediaPlayer::lane()
{
    if (!m_lane)
        startLane();
    return *m_lane;
}

void ThreadedMediaPlayer::startLane()
{
    auto lane = std::make_shared<Lane>();
    lane->serial = ++m_lanes;
    lane->owner = this;
    QThread *thread = MediaWorkers::startThread();
    lane->anchor = new QObject;
    lane->anchor->moveToThread(thread);
    m_lane = lane;
    QMetaObject::invokeMethod(
        lane->anchor,
        [lane, factory = m_factory, volume = m_volume, userAgent = m_userAgent] {
            lane->player = factory();
            IMediaPlayer *player = lane->player.get();
            if (!player)
                return;
            // Read on the lane's thread, where the player lives, at the moment it reports.
            const auto report = [player](MediaPlaybackState state) {
                return Report{state, player->position(), player->duration(), player->bufferingProgress(), player->errorText()};
            };
            QObject::connect(
                player, &IMediaPlayer::playbackStateChanged, lane->anchor,
                [lane, report](MediaPlaybackState state) { relay(lane, News::state, report(state), {}); }, Qt::DirectConnection);
            QObject::connect(
                player, &IMediaPlayer::positionChanged, lane->anchor,
                [lane, report, player](qint64 positionMs) {
                    Report now = report(player->playbackState());
                    now.position = positionMs;
                    relay(lane, News::position, now, {});
                },
                Qt::DirectConnection);
            QObject::connect(
                player, &IMediaPlayer::videoFrameChanged, lane->anchor,
                [lane, report, player] { relay(lane, News::frame, report(player->playbackState()), player->videoFrame()); },
                Qt::DirectConnection);
            if (!userAgent.isEmpty())
                player->setUserAgent(userAgent);
            player->setVolume(volume);
        },
        Qt::QueuedConnection);
}

void ThreadedMediaPlayer::retireLane()
{
    if (!m_lane)
        return;
    const std::shared_ptr<Lane> lane = std::move(m_lane);
    {
        const QMutexLocker lock(&lane->mutex);
        lane->owner = nullptr; // nothing it reports from now on reaches this object
    }
    QMetaObject::invokeMethod(
        lane->anchor,
        [lane] {
            lane->player.reset(); // stops and releases; may wait for the network
            lane->anchor->deleteLater();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    // What the listener sees now is a stopped player, as the engine reports a stop.
    const Report stopped;
    const bool changed = !(m_report.state == stopped.state);
    m_report = stopped;
    if (changed)
        QMetaObject::invokeMethod(
            this, [this, reports = m_reports] {
                // Only when no lane has reported since.
                if (reports == m_reports)
                    Q_EMIT playbackStateChanged(m_report.state);
            },
            Qt::QueuedConnection);
}

void ThreadedMediaPlayer::post(std::function<void(IMediaPlayer &)> command)
{
    Lane &current = lane();
    QMetaObject::invokeMethod(
        current.anchor,
        [lane = m_lane, command = std::move(command)] {
            if (lane->player)
                command(*lane->player);
        },
        Qt::QueuedConnection);
}

// On the lane's thread.
void ThreadedMediaPlayer::relay(const std::shared_ptr<Lane> &lane, News news, const Report &report, const QImage &frame)
{
    const QMutexLocker lock(&lane->mutex);
    ThreadedMediaPlayer *owner = lane->owner;
    if (!owner)
        return;
    // Posted while the owner cannot be deleted: it clears owner under the same lock first.
    QMetaObject::invokeMethod(
        owner, [owner, serial = lane->serial, news, report, frame] { owner->receive(serial, news, report, frame); },
        Qt::QueuedConnection);
}

void ThreadedMediaPlayer::receive(quint64 serial, News news, const Report &report, const QImage &frame)
{
    if (!m_lane || m_lane->serial != serial)
        return; // a lane that was left
    ++m_reports;
    m_report = report;
    switch (news) {
    case News::state:
        Q_EMIT playbackStateChanged(report.state);
        break;
    case News::position:
        Q_EMIT positionChanged(report.position);
        break;
    case News::frame:
        m_frame = frame;
        Q_EMIT videoFrameChanged();
        break;
    }
}

void ThreadedMediaPlayer::open(const MediaSource &source)
{
    // A player that has had a source stops it before it opens another: on a new lane.
    if (m_lane && m_lane->hadSource) {
        retireLane();
    }
    m_source = source;
    lane().hadSource = true;
    m_report.position = 0;
    m_report.duration = 0;
    m_report.buffering = 0;
    m_report.error.clear();
    post([source](IMediaPlayer &player) { player.open(source); });
}

void ThreadedMediaPlayer::play()
{
    if (!m_lane || !m_lane->hadSource) {
        if (m_source)
            open(*m_source);
        return;
    }
    post([](IMediaPlayer &player) { player.play(); });
}

void ThreadedMediaPlayer::pause()
{
    if (m_lane && m_lane->hadSource)
        post([](IMediaPlayer &player) { player.pause(); });
}

void ThreadedMediaPlayer::stop()
{
    if (!m_lane || !m_lane->hadSource)
        return;
    retireLane();
    startLane(); // ready for the next source
}

void ThreadedMediaPlayer::seek(qint64 positionMs)
{
    if (m_lane && m_lane->hadSource)
        post([positionMs](IMediaPlayer &player) { player.seek(positionMs); });
}

void ThreadedMediaPlayer::setVolume(double volume)
{
    m_volume = std::clamp(volume, 0.0, 1.0);
    if (m_lane)
        post([volume = m_volume](IMediaPlayer &player) { player.setVolume(volume); });
}

void ThreadedMediaPlayer::setUserAgent(const QString &userAgent)
{
    m_userAgent = userAgent;
    if (m_lane)
        post([userAgent](IMediaPlayer &player) { player.setUserAgent(userAgent); });
}

} // namespace platform
