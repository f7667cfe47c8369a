/*
 * Serves endless live HLS streams out of a few short MPEG-TS segments per channel, which the
 * constructor reads into memory once. answer() is the way in: it matches the path, then gives
 * either a playlist worked out from the clock or a copy of one segment of the loop. Unless the
 * wrapping shape is on, retime() rewrites the time stamps and continuity counters in that copy,
 * using packet counts taken at load, so that successive loops join up. The first requests fix
 * m_breakAnchor and m_firstLoop, and later answers rely on both staying as they are.
 */
#include "tools/standin/standin_live_streams.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int kPacketSize = 188;
constexpr qint64 kTicksPerMs = 90;
// PCR bases, PTS and DTS are 33-bit counts that wrap to 0, so each sum is cut with this mask
// before it is written back.
constexpr quint64 kTimestampMask = (quint64(1) << 33) - 1;

int pidOf(const uchar *p)
{
    return ((p[1] & 0x1f) << 8) | p[2];
}

// A continuity counter steps only on packets that carry a payload, so the counting at load and the
// shift in retime() must both use this same test.
bool hasPayload(const uchar *p)
{
    return (p[3] & 0x10) != 0;
}

quint64 readTimestamp(const uchar *b)
{
    return (quint64((b[0] >> 1) & 0x07) << 30) | (quint64(b[1]) << 22) | (quint64(b[2] >> 1) << 15) | (quint64(b[3]) << 7)
           | (quint64(b[4]) >> 1);
}

// Keeps the four prefix bits and the marker bit of the first byte, and sets the marker bits of the
// third and fifth, which the format requires to be 1.
void writeTimestamp(uchar *b, quint64 value)
{
    b[0] = static_cast<uchar>((b[0] & 0xF1) | ((value >> 29) & 0x0E));
    b[1] = static_cast<uchar>(value >> 22);
    b[2] = static_cast<uchar>(((value >> 14) & 0xFE) | 0x01);
    b[3] = static_cast<uchar>(value >> 7);
    b[4] = static_cast<uchar>(((value << 1) & 0xFE) | 0x01);
}

// Moves every PCR, PTS and DTS on by shift ticks and every continuity counter by its PID's
// share, so that a loop of segments continues where the previous loop ended.
void retime(QByteArray &ts, quint64 shift, const QHash<int, int> &counterShift)
{
    for (qsizetype at = 0; at + kPacketSize <= ts.size(); at += kPacketSize) {
        auto *p = reinterpret_cast<uchar *>(ts.data() + at);
        // A packet without the sync byte is left as it is; the walk still goes on by whole packets
        // and does not search for the next sync byte.
        if (p[0] != 0x47)
            continue;
        // The counter is the low four bits and wraps at 16: with 0x1E and a share of 5 the sum is
        // 0x23, so the byte becomes 0x13. A PID without a share gets 0 and keeps its counter.
        if (hasPayload(p))
            p[3] = static_cast<uchar>((p[3] & 0xF0) | ((p[3] + counterShift.value(pidOf(p))) & 0x0F));
        int payload = 4;
        if (p[3] & 0x20) { // adaptation field
            const int length = p[4];
            // An adaptation field of length 0 has no flags byte, so the length is tested before
            // p[5] is read as flags.
            if (length > 0 && (p[5] & 0x10)) { // PCR
                uchar *pcr = p + 6;
                quint64 base = (quint64(pcr[0]) << 25) | (quint64(pcr[1]) << 17) | (quint64(pcr[2]) << 9) | (quint64(pcr[3]) << 1)
                               | (quint64(pcr[4]) >> 7);
                base = (base + shift) & kTimestampMask;
                pcr[0] = static_cast<uchar>(base >> 25);
                pcr[1] = static_cast<uchar>(base >> 17);
                pcr[2] = static_cast<uchar>(base >> 9);
                pcr[3] = static_cast<uchar>(base >> 1);
                // Only the top bit of this byte belongs to the 33-bit base; the lower seven hold
                // reserved bits and the start of the PCR extension, which a shift in whole 90 kHz
                // ticks leaves alone.
                pcr[4] = static_cast<uchar>((pcr[4] & 0x7F) | ((base & 1) << 7));
            }
            payload = 5 + length;
        }
        const bool unitStart = (p[1] & 0x40) != 0;
        // 19 bytes are the 9 fixed bytes of a PES header plus 5 each for PTS and DTS, so the reads
        // below stay inside the packet, also after a long adaptation field.
        if (!hasPayload(p) || !unitStart || payload + 19 > kPacketSize)
            continue;
        uchar *pes = p + payload;
        if (pes[0] != 0 || pes[1] != 0 || pes[2] != 1 || (pes[3] & 0xE0) != 0xC0) // an audio PES
            continue;
        // 2 means a PTS alone, 3 a PTS with a DTS in the five bytes after it.
        const int flags = pes[7] >> 6;
        if (flags & 0x2)
            writeTimestamp(pes + 9, (readTimestamp(pes + 9) + shift) & kTimestampMask);
        if (flags == 0x3)
            writeTimestamp(pes + 14, (readTimestamp(pes + 14) + shift) & kTimestampMask);
    }
}

} // namespace

StandinLiveStreams::StandinLiveStreams(QHash<QString, int> mounts, const QString &segmentDir)
    : m_mounts(std::move(mounts))
{
    int channels = 0;
    // The highest channel number decides how many are loaded, so numbers should have no gaps:
    // mounts on 0 and 2 also need the files of channel 1.
    for (int channel : std::as_const(m_mounts))
        channels = std::max(channels, channel + 1);
    m_ready = channels > 0;
    for (int ch = 0; ch < channels; ++ch) {
        Channel channel;
        for (int i = 0; i < kLoopSegments; ++i) {
            QFile file(QStringLiteral("%1/ch%2_%3.ts").arg(segmentDir).arg(ch).arg(i));
            // The channel is still appended below with the segments read so far, so its list may
            // be short; answer() tests m_ready before it indexes into one.
            if (!file.open(QIODevice::ReadOnly)) {
                m_ready = false;
                break;
            }
            const QByteArray data = file.readAll();
            QHash<int, int> packets;
            for (qsizetype at = 0; at + kPacketSize <= data.size(); at += kPacketSize) {
                const auto *p = reinterpret_cast<const uchar *>(data.constData() + at);
                if (p[0] == 0x47 && hasPayload(p)) {
                    ++channel.packetsPerLoop[pidOf(p)];
                    ++packets[pidOf(p)];
                }
            }
            channel.segments.append(data);
            channel.packetsPerSegment.append(packets);
        }
        channel.loopTicks = kLoopSegments * kSegmentMs * kTicksPerMs;
        m_channels.append(channel);
    }
}

QByteArray StandinLiveStreams::playlist(qint64 nowMs, bool dvr, bool wrapping, int breakEvery, qint64 breakAnchor)
{
    const int count = dvr ? kDvrSegments : (wrapping ? kWrapSegments : kLiveSegments);
    // The newest complete segment comes last: at 100,000 ms that is 49, so a plain playlist of 15
    // runs from 35 to 49.
    const qint64 first = latestSequence(nowMs) - count + 1;
    // A break before every run of this many segments.
    const qint64 run = wrapping ? kLoopSegments : breakEvery;
    // Where a run starts: at a multiple of its length, or of the anchor's.
    const qint64 phase = wrapping || run <= 0 ? 0 : ((breakAnchor % run) + run) % run;
    QByteArray text = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:" + QByteArray::number(kSegmentMs / 1000)
                      + "\n#EXT-X-MEDIA-SEQUENCE:" + QByteArray::number(first) + '\n';
    if (run > 0) // the discontinuities that have left the playlist: one before each run up to the first segment's
        text += "#EXT-X-DISCONTINUITY-SEQUENCE:" + QByteArray::number((first - phase) / run) + '\n';
    text.reserve(text.size() + count * 40);
    const QByteArray duration = "#EXTINF:" + QByteArray::number(kSegmentMs / 1000.0, 'f', 3) + ",\n";
    for (qint64 sequence = first; sequence < first + count; ++sequence) {
        // A break right before the first listed segment gets no tag, because the discontinuity
        // sequence above already counts it. With runs of 5 from 0, a playlist from 39 says 7 and
        // tags 40; one from 40 says 8 without that tag.
        if (run > 0 && (sequence - phase) % run == 0 && sequence != first)
            text += "#EXT-X-DISCONTINUITY\n";
        text += duration + "media_" + QByteArray::number(sequence) + ".ts\n";
    }
    return text;
}

QByteArray StandinLiveStreams::segment(int channel, qint64 sequence) const
{
    const Channel &source = m_channels.at(channel);
    const qint64 loop = sequence / kLoopSegments;
    QByteArray data = source.segments.at(static_cast<qsizetype>(sequence % kLoopSegments));
    QHash<int, int> counterShift;
    // Reducing the loop number first keeps the product small and gives the same counter: loop 18
    // with 7 packets gives 2 * 7 = 14, and 126 % 16 is 14 too.
    for (auto it = source.packetsPerLoop.cbegin(); it != source.packetsPerLoop.cend(); ++it)
        counterShift.insert(it.key(), static_cast<int>((loop % 16) * it.value() % 16));
    // Time counts from m_firstLoop, or from loop 0 if no request has fixed it; an older loop is
    // held at 0 rather than going negative.
    const qint64 timeLoop = std::max<qint64>(0, loop - m_firstLoop.value_or(0));
    retime(data, static_cast<quint64>(timeLoop) * static_cast<quint64>(source.loopTicks) & kTimestampMask, counterShift);
    return data;
}

QByteArray StandinLiveStreams::segmentAfterBreak(int channel, qint64 sequence) const
{
    const Channel &source = m_channels.at(channel);
    const qint64 phase = ((m_breakAnchor.value_or(0) % m_breakEvery) + m_breakEvery) % m_breakEvery;
    // m_breakEvery must be above 0 here. With breaks every 7 and an anchor of 46 the phase is 4,
    // so segment 47 belongs to the run that starts at 46.
    const qint64 runStart = sequence - (((sequence - phase) % m_breakEvery) + m_breakEvery) % m_breakEvery;
    const int index = static_cast<int>(sequence % kLoopSegments);
    QByteArray data = source.segments.at(index);
    // The time stamps: the loop's first segment's at the run's start, on by a segment each
    // segment since (a pre-made segment holds its own place in the loop, which is taken off).
    const qint64 place = sequence - runStart - index;
    // The place can be negative: segment 47 in a run from 46 has index 2, so 47 - 46 - 2 = -1. The
    // unsigned cast and the mask turn that into a step back by one segment modulo 2^33.
    const quint64 shift = static_cast<quint64>(place * kSegmentMs * kTicksPerMs) & kTimestampMask;
    // The continuity counters: each PID's packets since the run's start, less those before
    // this segment in its loop, which its own counters already count.
    QHash<int, int> counterShift;
    for (qint64 s = runStart; s < sequence; ++s) {
        const QHash<int, int> &packets = source.packetsPerSegment.at(static_cast<qsizetype>(s % kLoopSegments));
        for (auto it = packets.cbegin(); it != packets.cend(); ++it)
            counterShift[it.key()] += it.value();
    }
    for (int i = 0; i < index; ++i) {
        const QHash<int, int> &packets = source.packetsPerSegment.at(i);
        for (auto it = packets.cbegin(); it != packets.cend(); ++it)
            counterShift[it.key()] -= it.value();
    }
    // % keeps the sign in C++, so a difference of -7 has to be lifted to 9 before it can serve as
    // a counter shift.
    for (auto it = counterShift.begin(); it != counterShift.end(); ++it)
        *it = ((*it % 16) + 16) % 16;
    retime(data, shift, counterShift);
    return data;
}

std::optional<fakes::FakeReply> StandinLiveStreams::answer(const fakes::RecordedRequest &request, qint64 nowMs) const
{
    static const QRegularExpression path(QStringLiteral("^/([A-Za-z0-9_-]+)/_definst_/([A-Za-z0-9_-]+)\\.stream/"
                                                        "(?:(playlist\\.m3u8)|media_([0-9]{1,15})\\.ts)$"));
    const QRegularExpressionMatch match = path.match(request.path);
    // The mount name stands twice in the path and both must agree.
    if (!match.hasMatch() || match.captured(1) != match.captured(2) || !m_mounts.contains(match.captured(1)))
        return std::nullopt;
    if (!m_ready)
        return fakes::FakeReply::text("the live segments were not built", 503);
    if (!m_breakAnchor)
        m_breakAnchor = latestSequence(nowMs) + kFirstBreakSegments;
    if (!match.captured(3).isEmpty())
        return fakes::FakeReply::bytes(playlist(nowMs, request.queryKeys().contains(QStringLiteral("DVR")), m_wrapping, m_breakEvery, *m_breakAnchor),
                                       "application/vnd.apple.mpegurl");

    const qint64 sequence = match.captured(4).toLongLong();
    const qint64 latest = latestSequence(nowMs);
    // Fixed by the first segment request, not by a playlist. With 10,000 as the newest segment it
    // is (10,000 - 4,500) / 5 = 1,100, no later than the loop of the oldest segment served.
    if (!m_firstLoop)
        m_firstLoop = (latest - kDvrSegments) / kLoopSegments;
    // The window is the DVR one for both playlist forms, so a plain player that lags behind its
    // own playlist still gets its segment.
    if (sequence > latest || sequence <= latest - kDvrSegments)
        return fakes::FakeReply::text("no such segment", 404);
    const int channel = m_mounts.value(match.captured(1));
    if (m_wrapping) // as made: each loop starts over at the same time stamps
        return fakes::FakeReply::bytes(m_channels.at(channel).segments.at(static_cast<qsizetype>(sequence % kLoopSegments)), "video/mp2t");
    // Wrapping was dealt with above, so it wins when both shapes are set, as it does in
    // playlist().
    if (m_breakEvery > 0)
        return fakes::FakeReply::bytes(segmentAfterBreak(channel, sequence), "video/mp2t");
    return fakes::FakeReply::bytes(segment(channel, sequence), "video/mp2t");
}
