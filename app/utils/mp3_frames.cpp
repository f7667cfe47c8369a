/*
 * Measures MP3 data and cuts it to a length by walking its frame headers, without decoding audio.
 * frameAt turns one header into a size and a duration; bytesForDuration and playingMs skip a
 * leading ID3v2 tag, then step from frame to frame by that size while adding up the durations. The
 * two file methods map the file and hand the view to these walks, and truncateToDuration then
 * shortens the file in place.
 */
#include "app/utils/mp3_frames.h"

#include <QFile>

#include <array>

namespace {

constexpr int kId3HeaderBytes = 10;

// Kilobits per second by bitrate index (1 to 14); index 0 (free format) and 15 are not taken.
constexpr std::array<std::array<int, 15>, 3> kMpeg1Bitrates{{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},    // layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},     // layer III
}};
// Also serves MPEG 2.5; the layer III row repeats layer II so that layer - 1 indexes both tables
// alike.
constexpr std::array<std::array<int, 15>, 3> kMpeg2Bitrates{{
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256}, // layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},      // layers II and III
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
}};
constexpr std::array<int, 3> kMpeg1Rates{44100, 48000, 32000};

// The size of an ID3v2 tag at the start, 0 without one.
qint64 id3Size(QByteArrayView data)
{
    // The result may exceed data.size() when the tag is cut off, so callers compare the two before
    // slicing.
    if (data.size() < kId3HeaderBytes || data.first(3) != QByteArrayView("ID3"))
        return 0;
    qint64 size = 0;
    for (int i = 6; i < 10; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (byte & 0x80)
            return 0; // not a syncsafe size: not a tag
        // Each byte carries seven bits: 00 00 02 01 gives 2 * 128 + 1 = 257, and with the header
        // the tag takes 267 bytes.
        size = (size << 7) | byte;
    }
    const bool footer = (static_cast<unsigned char>(data[5]) & 0x10) != 0;
    return kId3HeaderBytes + size + (footer ? kId3HeaderBytes : 0);
}

} // namespace

std::optional<Mp3Frames::Frame> Mp3Frames::frameAt(QByteArrayView header)
{
    if (header.size() < kHeaderBytes)
        return std::nullopt;
    const auto b1 = static_cast<unsigned char>(header[1]);
    const auto b2 = static_cast<unsigned char>(header[2]);
    // A frame starts with eleven set bits: the whole first byte and the top three of the second.
    if (static_cast<unsigned char>(header[0]) != 0xFF || (b1 & 0xE0) != 0xE0)
        return std::nullopt;
    const int version = (b1 >> 3) & 0x3;   // 0 MPEG 2.5, 1 reserved, 2 MPEG 2, 3 MPEG 1
    const int layerBits = (b1 >> 1) & 0x3; // 1 layer III, 2 layer II, 3 layer I
    const int bitrateIndex = b2 >> 4;
    const int rateIndex = (b2 >> 2) & 0x3;
    // Rejecting these values also keeps the table lookups below in range and the rate above zero.
    if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    const int layer = 4 - layerBits; // 1, 2 or 3
    const bool mpeg1 = version == 3;
    const int kbps = mpeg1 ? kMpeg1Bitrates[layer - 1][bitrateIndex] : kMpeg2Bitrates[layer - 1][bitrateIndex];
    // MPEG 2 halves the MPEG 1 rate and MPEG 2.5 quarters it: 44100 becomes 22050 or 11025.
    const int rate = kMpeg1Rates[rateIndex] / (mpeg1 ? 1 : version == 2 ? 2
                                                                        : 4);
    const int padding = (b2 >> 1) & 0x1;
    const qint64 bitrate = qint64(kbps) * 1000;
    Frame frame;
    int samples = 0;
    if (layer == 1) {
        frame.bytes = (12 * bitrate / rate + padding) * 4;
        samples = 384;
    } else if (layer == 2 || mpeg1) {
        // Bytes FF FB 90 mean MPEG 1 layer III at 128 kbps and 44100 Hz: 144 * 128000 / 44100
        // rounds down to 417 bytes, lasting about 26.12 ms.
        frame.bytes = 144 * bitrate / rate + padding;
        samples = 1152;
    } else {
        // Layer III of MPEG 2 and 2.5 holds half the samples, hence 72 instead of 144.
        frame.bytes = 72 * bitrate / rate + padding;
        samples = 576;
    }
    frame.durationMs = samples * 1000.0 / rate;
    return frame;
}

std::optional<qint64> Mp3Frames::bytesForDuration(QByteArrayView data, qint64 durationMs)
{
    const qint64 start = id3Size(data);
    if (start >= data.size() || !frameAt(data.sliced(start)))
        return std::nullopt;
    qint64 at = start;
    double played = 0;
    // Rounds up to whole frames: 100 ms of 26.12 ms frames takes four. A duration of zero or less
    // keeps just the tag.
    while (played < durationMs) {
        const std::optional<Frame> frame = at < data.size() ? frameAt(data.sliced(at)) : std::nullopt;
        if (!frame || at + frame->bytes > data.size())
            return std::nullopt; // shorter than durationMs, or not (only) frames
        at += frame->bytes;
        played += frame->durationMs;
    }
    return at;
}

std::optional<double> Mp3Frames::playingMs(QByteArrayView data)
{
    const qint64 start = id3Size(data);
    if (start >= data.size() || !frameAt(data.sliced(start)))
        return std::nullopt;
    double played = 0;
    for (qint64 at = start; at < data.size();) {
        const std::optional<Frame> frame = frameAt(data.sliced(at));
        // Unlike bytesForDuration, this walk ends quietly at the first bytes that are not a
        // complete frame, such as a trailing tag, and returns the time counted so far.
        if (!frame || at + frame->bytes > data.size())
            break;
        at += frame->bytes;
        played += frame->durationMs;
    }
    return played;
}

std::optional<double> Mp3Frames::filePlayingMs(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return std::nullopt;
    const uchar *mapped = file.map(0, file.size());
    if (!mapped)
        return std::nullopt;
    const std::optional<double> played = playingMs(QByteArrayView(reinterpret_cast<const char *>(mapped), file.size()));
    file.unmap(const_cast<uchar *>(mapped));
    return played;
}

bool Mp3Frames::truncateToDuration(const QString &path, qint64 durationMs)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadWrite) || file.size() == 0)
        return false;
    std::optional<qint64> keep;
    {
        const uchar *mapped = file.map(0, file.size());
        if (!mapped)
            return false;
        keep = bytesForDuration(QByteArrayView(reinterpret_cast<const char *>(mapped), file.size()), durationMs);
        // Unmapped before the resize below, since a mapping must not outlive the bytes it covers.
        file.unmap(const_cast<uchar *>(mapped));
    }
    // False also covers a file that already ends at the cut, which is left untouched.
    if (!keep || *keep >= file.size())
        return false;
    return file.resize(*keep);
}
