#pragma once

#include "testkit/fake_http_server.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The broadcaster's live HLS streams, stood in without an encoder: a few audio segments per
// channel (2 s of AAC in MPEG-TS, a tone of its own per channel, made once at build time)
// are served in a loop. The media sequence follows the clock, and each segment's time stamps
// and continuity counters are moved on by whole loops, so a player sees one unbroken live
// stream. Every mount has its plain form (a window of 30 s) and its "?DVR" form (a window
// of 9,000 s, which a player may seek in).
//
//   /<mount>/_definst_/<mount>.stream/playlist.m3u8[?DVR]
//   /<mount>/_definst_/<mount>.stream/media_<sequence>.ts
class StandinLiveStreams
{
public:
    static constexpr qint64 kSegmentMs = 2000;
    static constexpr int kLiveSegments = 15;  // 30 s
    static constexpr int kDvrSegments = 4500; // 9,000 s
    static constexpr int kLoopSegments = 5;   // pre-made segments per channel

    // mounts: mount name -> channel (the tone). segmentDir holds "ch<N>_<i>.ts".
    StandinLiveStreams(QHash<QString, int> mounts, const QString &segmentDir);

    // Whether every channel's segments were found.
    bool isReady() const { return m_ready; }
    // The wrapping shape: plain playlists of kWrapSegments, and segments served as they were
    // made, each loop after a discontinuity.
    void setWrapping(bool wrapping) { m_wrapping = wrapping; }
    static constexpr int kWrapSegments = 6;

    // The answer for a path of a live stream, or nothing for any other path.
    std::optional<fakes::FakeReply> answer(const fakes::RecordedRequest &request, qint64 nowMs) const;

    // The newest complete segment at a moment.
    static qint64 latestSequence(qint64 nowMs) { return nowMs / kSegmentMs - 1; }
    static QByteArray playlist(qint64 nowMs, bool dvr, bool wrapping = false);
    // One segment of a channel, its time stamps moved to its place in the stream.
    QByteArray segment(int channel, qint64 sequence) const;

private:
    struct Channel
    {
        QList<QByteArray> segments;
        qint64 loopTicks = 0;           // 90 kHz ticks of one loop
        QHash<int, int> packetsPerLoop; // per PID: packets with a payload in one loop
    };

    QHash<QString, int> m_mounts;
    QList<Channel> m_channels;
    bool m_ready = false;
    bool m_wrapping = false;
    // The loop whose time stamps start at 0: the oldest one a run can serve, fixed at the
    // first request. Time stamps counted from the epoch would wrap (33 bits of 90 kHz
    // ticks, every 26.5 hours) inside the time-shift window for hours of every day, and
    // players then jump across the wrap.
    mutable std::optional<qint64> m_firstLoop;
};
