/*
 * The tests build MPEG audio in memory, from four-byte headers and zero filling, and check how
 * Mp3Frames measures and cuts it. The table of headers comes first because the rest leans on it:
 * frameOf takes the length of its frames from frameAt, so a wrong length there would spoil the
 * streams of the later tests too. Those streams, with tags, garbage or cuts put in, then go
 * through the byte count for a duration, the playing length and the cutting of a real file.
 */
#include "app/utils/mp3_frames.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The second byte holds the rest of the sync, the version and the layer; the third holds the
// bitrate, the sample rate and the padding bit. So 0x90 and 0x92 differ only in padding, which
// makes 417 bytes into 418.
QByteArray header(unsigned char b1, unsigned char b2)
{
    QByteArray bytes;
    bytes.append(char(0xFF)).append(char(b1)).append(char(b2)).append(char(0x64));
    return bytes;
}

// A frame of the given header, filled with zeros to its length.
QByteArray frameOf(const QByteArray &head)
{
    // The header counts towards the frame's length, so a frame of 417 bytes gets 413 zeros. A
    // header that is no frame gives an empty array.
    const auto frame = Mp3Frames::frameAt(head);
    return frame ? head + QByteArray(frame->bytes - head.size(), '\0') : QByteArray();
}

TEST(Mp3Frames, FrameLengthsAndDurationsFromTheirHeaders)
{
    const struct
    {
        const char *what;
        QByteArray header;
        qint64 bytes; // 0: not a frame
        // Samples per frame divided by the rate in kHz, as in 1152 / 44.1 = 26.12 ms.
        double durationMs;
    } cases[] = {
        {"MPEG-1 layer III 128 kbit/s 44.1 kHz", header(0xFB, 0x90), 417, 1152 / 44.1},
        {"the same with padding", header(0xFB, 0x92), 418, 1152 / 44.1},
        {"MPEG-1 layer III 320 kbit/s 48 kHz", header(0xFB, 0xE4), 960, 24},
        {"MPEG-2 layer III 64 kbit/s 22.05 kHz", header(0xF3, 0x80), 208, 576 / 22.05},
        {"MPEG-2.5 layer III 8 kbit/s 8 kHz", header(0xE3, 0x18), 72, 72},
        {"MPEG-1 layer II 192 kbit/s 48 kHz", header(0xFD, 0xA4), 576, 24},
        {"MPEG-1 layer I 32 kbit/s 32 kHz", header(0xFF, 0x18), 48, 12},
        {"no sync", QByteArray("ID3\x04", 4), 0, 0},
        {"reserved version", header(0xEB, 0x90), 0, 0},
        {"reserved layer", header(0xF9, 0x90), 0, 0},
        {"free-format bitrate", header(0xFB, 0x00), 0, 0},
        {"bad bitrate", header(0xFB, 0xF0), 0, 0},
        {"reserved sample rate", header(0xFB, 0x9C), 0, 0},
        {"too short", QByteArray("\xff\xfb\x90", 3), 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto frame = Mp3Frames::frameAt(c.header);
        ASSERT_EQ(frame.has_value(), c.bytes != 0);
        if (frame) {
            EXPECT_EQ(frame->bytes, c.bytes);
            EXPECT_NEAR(frame->durationMs, c.durationMs, 1e-9);
        }
    }
}

TEST(Mp3Frames, TheBytesOfADurationAreWholeFramesAfterAnyTag)
{
    const QByteArray frame = frameOf(header(0xFB, 0x90));    // 417 bytes, 26.12 ms
    const QByteArray padded = frameOf(header(0xFB, 0x92));   // 418 bytes
    const QByteArray frames = (frame + padded).repeated(50); // 100 frames, 2.6 s
    // An ID3v2.4 tag of 20 bytes (syncsafe size 10) and one with a footer.
    const QByteArray tag = QByteArray("ID3\x04\x00\x00\x00\x00\x00\x0a", 10) + QByteArray(10, 'x');
    // The footer bit in the flags adds ten bytes that the tag's size leaves out: 10 of header, 10
    // of content and 10 of footer make 30. The array's length is passed because the text holds
    // zero bytes, where a plain C string would end.
    const QByteArray tagWithFooter = QByteArray("ID3\x04\x00\x10\x00\x00\x00\x0a", 10) + QByteArray(20, 'x');
    const struct
    {
        const char *what;
        QByteArray data;
        qint64 durationMs;
        // The count is rounded up to the frame that reaches the duration: 1000 / 26.12 is 38.3, so
        // 39 frames, which are 19 pairs and one more. No value means that the data ends or breaks
        // off before the duration is reached.
        std::optional<qint64> bytes;
    } cases[] = {
        {"one frame reaches 20 ms", frames, 20, 417},
        {"two frames reach 52 ms", frames, 52, 417 + 418},
        {"a second: 39 frames", frames, 1000, 19 * (417 + 418) + 417},
        {"nothing for no time", frames, 0, 0},
        {"after a tag", tag + frames, 20, 20 + 417},
        {"after a tag with a footer", tagWithFooter + frames, 20, 30 + 417},
        {"all of it, exactly", frames, static_cast<qint64>(100 * 1152 / 44.1), frames.size()},
        {"longer than the data", frames, 3000, std::nullopt},
        {"cut inside the last frame needed", frames.left(417 + 100), 30, std::nullopt},
        {"not frames", QByteArray(5000, 'a'), 20, std::nullopt},
        {"a tag only", tag, 20, std::nullopt},
        {"garbage within the frames needed", frame + QByteArray(417, 'a') + frames, 40, std::nullopt},
        {"garbage after the frames needed", frame + frame + QByteArray(417, 'a'), 40, 834},
        {"empty", QByteArray(), 20, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Mp3Frames::bytesForDuration(c.data, c.durationMs), c.bytes);
    }
}

TEST(Mp3Frames, ThePlayingLengthCountsTheWholeFramesFromTheStart)
{
    const QByteArray frame = frameOf(header(0xFB, 0x90)); // 26.12 ms
    const QByteArray tag = QByteArray("ID3\x04\x00\x00\x00\x00\x00\x0a", 10) + QByteArray(10, 'x');
    constexpr double kFrameMs = 1152 / 44.1;
    // No value means that no frame was found at the start, while 0.0 means that a header was read
    // but its frame is not whole.
    const struct
    {
        const char *what;
        QByteArray data;
        std::optional<double> ms;
    } cases[] = {
        {"frames", frame.repeated(40), 40 * kFrameMs},
        {"after a tag", tag + frame.repeated(3), 3 * kFrameMs},
        {"a last frame cut short is not counted", frame.repeated(3) + frame.left(100), 3 * kFrameMs},
        {"a header alone plays for nothing", frame.left(4), 0.0},
        {"up to the first garbage", frame + QByteArray(417, 'a') + frame.repeated(5), kFrameMs},
        {"not frames", QByteArray(5000, 'a'), std::nullopt},
        {"a tag only", tag, std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<double> ms = Mp3Frames::playingMs(c.data);
        // Compared before either value is read, as only one of them might be there.
        ASSERT_EQ(ms.has_value(), c.ms.has_value());
        if (ms) {
            EXPECT_NEAR(*ms, *c.ms, 1e-6);
        }
    }
}

TEST(Mp3Frames, AFileIsCutOnlyWhenItPlaysLonger)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mp3"));
    const QByteArray frames = frameOf(header(0xFB, 0x90)).repeated(100);
    // Opening for writing empties the file, and the QFile closes at the end of the lambda, so the
    // bytes are on disk before the path is used again.
    const auto write = [&](const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(frames);
    // 39 frames of the 100 stay, 16263 bytes that play for about 1019 ms.
    EXPECT_TRUE(Mp3Frames::truncateToDuration(path, 1000));
    EXPECT_EQ(QFileInfo(path).size(), 39 * 417);
    EXPECT_FALSE(Mp3Frames::truncateToDuration(path, 5000)); // shorter: left as it is
    EXPECT_EQ(QFileInfo(path).size(), 39 * 417);
    write("not an mp3 at all");
    // A duration of zero asks for the hardest cut there is, and even so a file without frames
    // keeps its 17 bytes.
    EXPECT_FALSE(Mp3Frames::truncateToDuration(path, 0));
    EXPECT_EQ(QFileInfo(path).size(), 17);
    EXPECT_FALSE(Mp3Frames::truncateToDuration(dir.filePath(QStringLiteral("missing.mp3")), 0));
    // A failed call must not leave an empty file behind at the missing path.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.mp3"))));
}

} // namespace
