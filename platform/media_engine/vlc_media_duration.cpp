/*
 * Reads how long a local media file plays by letting libVLC parse it, in a coroutine that leaves
 * its thread free while the parse runs. Each request makes a job that owns the media, starts the
 * parse and turns libVLC's event into a queued signal; the coroutine resumes on that signal and
 * reads the result.
 */
#include "platform/media_engine/media_duration.h"
#include "platform/media_engine/vlc_instance.h"

#include <QCoroSignal>
#include <QFileInfo>
#include <QObject>
#include <QPointer>

#include <vlc/vlc.h>

#include <memory>

namespace platform {

namespace {

IMediaDurationReader *s_installedReader = nullptr;

// One parse: libVLC reports its end on one of its threads; the report is handed to the UI
// thread as the finished signal.
class ParseJob : public QObject
{
    Q_OBJECT
public:
    explicit ParseJob(libvlc_media_t *media)
        : m_media(media)
    {
        // Attached before start(), so an early end of the parse is not missed.
        libvlc_event_attach(libvlc_media_event_manager(m_media), libvlc_MediaParsedChanged, &ParseJob::onParsed, this);
    }
    ~ParseJob() override
    {
        // Detached first, so no callback can reach a job that is going away.
        libvlc_event_detach(libvlc_media_event_manager(m_media), libvlc_MediaParsedChanged, &ParseJob::onParsed, this);
        libvlc_media_release(m_media);
    }

    bool start()
    {
        return libvlc_media_parse_with_options(m_media, libvlc_media_parse_local, IMediaDurationReader::kTimeoutMs) == 0;
    }

    std::optional<qint64> result() const
    {
        if (libvlc_media_get_parsed_status(m_media) != libvlc_media_parsed_status_done)
            return std::nullopt;
        const libvlc_time_t length = libvlc_media_get_duration(m_media);
        // libVLC gives -1 for an unknown length, which is no answer, and neither is 0.
        if (length <= 0)
            return std::nullopt;
        return static_cast<qint64>(length);
    }

Q_SIGNALS:
    void finished();

private:
    static void onParsed(const libvlc_event_t *, void *data)
    {
        auto *job = static_cast<ParseJob *>(data);
        // Queued with the job as context: it runs on the job's thread and is dropped if the job is
        // gone by then.
        QMetaObject::invokeMethod(
            job, [job] { Q_EMIT job->finished(); }, Qt::QueuedConnection);
    }

    libvlc_media_t *m_media;
};

class VlcMediaDurationReader final : public IMediaDurationReader
{
public:
    QCoro::Task<std::optional<qint64>> durationOf(QString path) override
    {
        if (!m_instance.get() || !QFileInfo(path).isFile())
            co_return std::nullopt;
        libvlc_media_t *media = libvlc_media_new_path(m_instance.get(), QFileInfo(path).absoluteFilePath().toUtf8().constData());
        if (!media)
            co_return std::nullopt;
        auto job = std::make_unique<ParseJob>(media);
        // No event follows a parse that did not start, so waiting for one would never end.
        if (!job->start())
            co_return std::nullopt;
        // libVLC ends a parse that outlasts its timeout with a parsed-changed event too.
        co_await qCoro(job.get(), &ParseJob::finished);
        co_return job->result();
    }

private:
    VlcInstance m_instance{QStringList{QStringLiteral("--no-video"), QStringLiteral("--quiet")}};
};

} // namespace

IMediaDurationReader &mediaDurationReader()
{
    if (s_installedReader)
        return *s_installedReader;
    static VlcMediaDurationReader reader;
    return reader;
}

// The reader is not owned and has to outlive its use; nullptr brings back the built-in one.
void installMediaDurationReader(IMediaDurationReader *reader)
{
    s_installedReader = reader;
}

} // namespace platform

#include "vlc_media_duration.moc"
