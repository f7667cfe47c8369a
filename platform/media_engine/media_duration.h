#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace platform {

// Reads the playing length of a local audio file (an MP3 recording) without playing it.
class IMediaDurationReader
{
public:
    // How long one file may take to be read before it counts as unreadable.
    static constexpr int kTimeoutMs = 5000;

    virtual ~IMediaDurationReader() = default;
    // The length in milliseconds; nothing when the file cannot be read as audio in time.
    virtual QCoro::Task<std::optional<qint64>> durationOf(QString path) = 0;
};

// The run's reader: libVLC's parser unless one is installed (tests install a fake).
IMediaDurationReader &mediaDurationReader();
void installMediaDurationReader(IMediaDurationReader *reader); // nullptr restores the default

} // namespace platform
