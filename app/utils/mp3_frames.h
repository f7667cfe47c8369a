#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Walks the MPEG audio frames of an MP3 file (after an ID3v2 tag, if any) to cut it to a
// playing length at a frame boundary, as a recording is cut to the time it was recorded for.
class Mp3Frames
{
public:
    Mp3Frames() = delete;

    // The length of one frame's header as far as needed here.
    static constexpr int kHeaderBytes = 4;

    struct Frame
    {
        qint64 bytes = 0; // the whole frame, header included
        double durationMs = 0;
    };
    // The frame whose header starts the data; nothing when it is not a valid MPEG audio header.
    static std::optional<Frame> frameAt(QByteArrayView header);

    // The number of bytes that hold the first durationMs of audio: whole frames, the last one
    // the first that reaches durationMs. Nothing when the data does not start with frames, or
    // its frames (all of them valid) play for less than durationMs: then there is nothing to cut.
    static std::optional<qint64> bytesForDuration(QByteArrayView data, qint64 durationMs);

    // How long the whole frames at the start of the data play (after an ID3v2 tag, if any),
    // counted up to the first byte that is not a whole valid frame. Nothing when the data does
    // not start with a frame: it is not MP3, and its length cannot be told.
    static std::optional<double> playingMs(QByteArrayView data);
    // The same of a file; nothing also when it cannot be read.
    static std::optional<double> filePlayingMs(const QString &path);

    // Cuts the file to its first durationMs of audio. False, and the file unchanged, when it
    // is shorter, is not MP3 or cannot be changed.
    static bool truncateToDuration(const QString &path, qint64 durationMs);
};
