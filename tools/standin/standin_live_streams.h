#pragma once

#include "testkit/fake_http_server.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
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
    // The breaking shape: a discontinuity before every segments-th segment, and the time
    // stamps starting again from the loop's first one there, as after an encoder's restart or
    // an advertisement put in; between breaks the stream runs on unbroken. The first break
    // comes kFirstBreakSegments after the newest segment at the first request of a live
    // stream, so that a run sees one soon however long the runs are; the time stamps before
    // it are those of a whole run. 0 (the default) breaks nothing.
    void setBreakEvery(int segments) { m_breakEvery = std::max(0, segments); }
    static constexpr int kFirstBreakSegments = 4;

    // The answer for a path of a live stream, or nothing for any other path.
    std::optional<fakes::FakeReply> answer(const fakes::RecordedRequest &request, qint64 nowMs) const;

    // The newest complete segment at a moment.
    static qint64 latestSequence(qint64 nowMs) { return nowMs / kSegmentMs - 1; }
    // breakAnchor: a sequence number a break comes before (with breakEvery).
    static QByteArray playlist(qint64 nowMs, bool dvr, bool wrapping = false, int breakEvery = 0, qint64 breakAnchor = 0);
    // One segment of a channel, its time stamps moved to its place in the stream.
    QByteArray segment(int channel, qint64 sequence) const;
    // One segment of a channel in the breaking shape: its time stamps and continuity
    // counters moved to its place in its run since the last break.
    QByteArray segmentAfterBreak(int channel, qint64 sequence) const;

private:
    struct Channel
    {
        QList<QByteArray> segments;
        qint64 loopTicks = 0;                     // 90 kHz ticks of one loop
        QHash<int, int> packetsPerLoop;           // per PID: packets with a payload in one loop
        QList<QHash<int, int>> packetsPerSegment; // the same per pre-made segment
    };

    QHash<QString, int> m_mounts;
    QList<Channel> m_channels;
    bool m_ready = false;
    bool m_wrapping = false;
    int m_breakEvery = 0;
    // The loop whose time stamps start at 0: the oldest one a run can serve, fixed at the
    // first request. Time stamps counted from the epoch would wrap (33 bits of 90 kHz
    // ticks, every 26.5 hours) inside the time-shift window for hours of every day, and
    // players then jump across the wrap.
    mutable std::optional<qint64> m_firstLoop;
    // A sequence number that follows a break, fixed at the first request.
    mutable std::optional<qint64> m_breakAnchor;
};
