#pragma once

#include "platform/media_engine/media_engine.h"

#include <atomic>
#include <memory>

struct libvlc_media_player_t;
struct libvlc_event_t;

namespace platform {

class VlcInstance;

// Records a source to MP3 with a libVLC player of its own whose stream output transcodes
// into the file (a stream output cannot be switched on for a player that already plays); it
// plays into no audio output.
// It reports started once the stream output runs (its file is open). When the source ends or
// fails, the file cannot be written, or the recording cannot start (reported as ended, after
// start answered true: the engine's instance is made on another thread), the recorder
// releases the file and reports it.
class VlcMediaRecorder final : public IMediaRecorder
{
    Q_OBJECT
public:
    VlcMediaRecorder(int id, MediaSource source, QString outputFile, QStringList arguments, QObject *parent = nullptr);
    ~VlcMediaRecorder() override;

    bool start() override;
    // Detaches at once and stops the engine's player on a thread of its own.
    void dispose() override;
    bool isClosed() const override { return !m_player && !m_closing && !m_opening; }

    // The media option that sends the source, transcoded to MP3, into the file. The path is
    // quoted and escaped, so no character of it can change the chain.
    static QString streamOutputOption(const QString &outputFile);

private:
    // What libVLC's threads and the closing thread reach of this recorder; cleared when it goes.
    struct Link;
    // On the application's thread, once the instance made for the run is there.
    void open(std::shared_ptr<VlcInstance> instance, int run);
    static void onEvent(const libvlc_event_t *event, void *data);
    void onOutputFailure(const QString &line);
    void queueEnd();
    void deliverStart(int run);
    void deliverEnd(int run);
    void setEventsAttached(bool attached);

    const int m_id;
    const MediaSource m_source;
    const QString m_outputFile;
    const QStringList m_arguments;
    std::shared_ptr<VlcInstance> m_instance;
    libvlc_media_player_t *m_player = nullptr;
    std::shared_ptr<Link> m_link;
    bool m_opening = false; // started; its instance is being made
    bool m_closing = false; // disposed; the file is not yet closed
    std::atomic_bool m_endPending{false};
    std::atomic_bool m_errorSeen{false};
    std::atomic_bool m_startPending{false};
    std::atomic_bool m_outputFailed{false};
    QString m_outputFailure; // libVLC's words; written before m_outputFailed is set
    std::atomic_int m_run{0};
};

} // namespace platform
