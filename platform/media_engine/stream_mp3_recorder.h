#pragma once

#include "platform/media_engine/media_engine.h"

#include <memory>

namespace platform {

// Records a source to MP3 (128 kbit/s, stereo, 44.1 kHz, bare frames without tags) with
// FFmpeg's libraries, on a thread of its own: it reads the source (for a live HLS playlist,
// its segments as they come), decodes its audio and encodes every sample it decoded, one
// after the other. The source's time stamps play no part, so a live stream that breaks
// (`#EXT-X-DISCONTINUITY`, its time stamps starting again) loses nothing at the break:
// libVLC's stream output, which places each block by its time stamp on the clock of the
// input, drops the blocks that come before the clock has its first reference after a
// break, a few seconds at every break.
//
// A live playlist is recorded from kLiveStartBehindMs behind its end, where libVLC's players
// start (about 17 s behind it: its live delay and a segment more), so that a recording begins
// where the listener is, never after it. It reports started once its file
// is open and its source's audio found; when the source ends or fails, or the file cannot be
// created or written, it closes the file and reports ended (after start answered true).
class StreamMp3Recorder final : public IMediaRecorder
{
    Q_OBJECT
public:
    static constexpr qint64 kLiveStartBehindMs = 17000;
    // A server that sends nothing for this long ends the recording, as a source that failed.
    static constexpr qint64 kSilentServerMs = 15000;

    StreamMp3Recorder(int id, MediaSource source, QString outputFile, QObject *parent = nullptr);
    ~StreamMp3Recorder() override;

    bool start() override;
    // Tells the thread to stop; the file is closed there, within moments even while a server
    // keeps silent.
    void dispose() override;
    bool isClosed() const override { return !m_running; }

    // The number of segments from the end of a live playlist at which a recording starts:
    // enough of them to hold kLiveStartBehindMs, at the longest segment the playlist names.
    static int liveStartSegments(const QByteArray &playlist);

private:
    // What the recording thread reaches of this recorder; cleared when it goes.
    struct Link;
    struct Outcome
    {
        QString reason;
        bool outputFailed = false;
    };
    // On the recording thread: the whole recording, from opening the source to closing the file.
    static Outcome record(Link &link, const MediaSource &source, const QString &outputFile);
    void deliverStarted();
    void deliverFinished(const Outcome &outcome);

    const int m_id;
    const MediaSource m_source;
    const QString m_outputFile;
    std::shared_ptr<Link> m_link;
    bool m_running = false;  // the thread runs, or its end is not yet delivered
    bool m_disposed = false; // stopped by dispose: nothing but closed is reported
};

} // namespace platform
