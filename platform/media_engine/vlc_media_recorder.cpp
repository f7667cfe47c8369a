#include "platform/media_engine/vlc_media_recorder.h"

#include "platform/media_engine/media_workers.h"
#include "platform/media_engine/vlc_instance.h"
#include "platform/media_engine/vlc_media_player.h"
#include "toolkit/log_sink.h"

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>

#include <vlc/vlc.h>

namespace platform {

namespace {

const QString kTag = QStringLiteral("VlcMediaRecorder");

// The events after which the recorder has stopped on its own: a live source ends when its
// server goes away, a file source at its end; an error when the source or the file fails.
// Playing comes once the stream output, and so its file, is open.
constexpr libvlc_event_type_t kRecorderEvents[] = {libvlc_MediaPlayerEndReached, libvlc_MediaPlayerEncounteredError, libvlc_MediaPlayerPlaying};

} // namespace

struct VlcMediaRecorder::Link
{
    QMutex mutex;
    VlcMediaRecorder *recorder = nullptr;
};

VlcMediaRecorder::VlcMediaRecorder(int id, MediaSource source, QString outputFile, QStringList arguments, QObject *parent)
    : IMediaRecorder(parent)
    , m_id(id)
    , m_source(std::move(source))
    , m_outputFile(std::move(outputFile))
    , m_arguments(std::move(arguments))
{
}

VlcMediaRecorder::~VlcMediaRecorder()
{
    dispose();
    if (m_link) {
        const QMutexLocker lock(&m_link->mutex);
        m_link->recorder = nullptr;
    }
}

QString VlcMediaRecorder::streamOutputOption(const QString &outputFile)
{
    QString escaped;
    escaped.reserve(outputFile.size() + 8);
    for (const QChar c : outputFile) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('\''))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QStringLiteral(":sout=#transcode{vcodec=none,acodec=mp3,ab=128,channels=2,samplerate=44100}"
                          ":std{access=file,mux=raw,dst=\"%1\"}")
        .arg(escaped);
}

bool VlcMediaRecorder::start()
{
    if (m_player || m_opening)
        return false;
    if (!m_link) {
        m_link = std::make_shared<Link>();
        m_link->recorder = this;
    }
    m_opening = true;
    // Making an instance loads libVLC's plug-ins, long on a busy machine: it is made on a
    // thread of its own, as the players' lanes make theirs, and the recording opens once it
    // is there.
    // The recording goes to its stream output only: the instance never opens the sound device,
    // which on a machine without one would try it again (and the sound library complain) at
    // every recording.
    MediaWorkers::run([arguments = m_arguments + QStringList{QStringLiteral("--no-sout-video"), QStringLiteral("--no-sout-spu"), VlcAudioOutput::kNoOutputArgument},
                       link = m_link, run = m_run.load()] {
        auto instance = std::make_shared<VlcInstance>(arguments);
        const QMutexLocker lock(&link->mutex);
        if (VlcMediaRecorder *recorder = link->recorder) {
            QMetaObject::invokeMethod(
                recorder, [recorder, instance, run] { recorder->open(instance, run); }, Qt::QueuedConnection);
        }
    });
    return true;
}

void VlcMediaRecorder::open(std::shared_ptr<VlcInstance> instance, int run)
{
    if (!m_opening || run != m_run) {
        MediaWorkers::run([instance = std::move(instance)]() mutable { instance.reset(); }); // disposed meanwhile
        return;
    }
    m_opening = false;
    const auto fail = [&](const QString &reason) {
        toolkit::log(toolkit::LogLevel::Warning, kTag, QStringLiteral("recorder %1 cannot start: %2").arg(m_id).arg(reason));
        MediaWorkers::run([instance = std::move(instance)]() mutable { instance.reset(); });
        Q_EMIT ended(reason, false);
    };
    if (!instance->get())
        return fail(QStringLiteral("the media engine cannot start"));
    // libVLC drops the blocks it cannot write and goes on without an event: its log is the
    // only sign of a full disk. The instance may outlive this recorder on its closing thread.
    instance->setOutputFailureHandler([link = m_link](const QString &line) {
        const QMutexLocker lock(&link->mutex);
        if (link->recorder)
            link->recorder->onOutputFailure(line);
    });
    const QByteArray address = m_source.address.toUtf8();
    libvlc_media_t *media = m_source.kind == MediaSource::Kind::network ? libvlc_media_new_location(instance->get(), address.constData())
                                                                        : libvlc_media_new_path(instance->get(), address.constData());
    if (!media)
        return fail(QStringLiteral("the source cannot be opened"));
    libvlc_media_add_option(media, streamOutputOption(m_outputFile).toUtf8().constData());
    m_player = libvlc_media_player_new_from_media(media);
    libvlc_media_release(media);
    if (!m_player)
        return fail(QStringLiteral("the media engine cannot make a player"));
    m_instance = std::move(instance);
    m_endPending = false;
    m_errorSeen = false;
    m_startPending = false;
    m_outputFailed = false;
    setEventsAttached(true);
    if (libvlc_media_player_play(m_player) != 0) {
        const QString detail = m_instance->lastError();
        dispose();
        Q_EMIT ended(detail.isEmpty() ? QStringLiteral("the recording cannot start") : detail, false);
        return;
    }
    toolkit::log(toolkit::LogLevel::Debug, kTag, QStringLiteral("recorder %1 started").arg(m_id));
}

void VlcMediaRecorder::dispose()
{
    if (m_opening) {
        m_opening = false;
        ++m_run; // the instance still being made is dropped when it comes
    }
    if (m_player) {
        setEventsAttached(false); // waits only for a callback that is running
        ++m_run;                  // an end reported meanwhile belongs to the run that is over
        m_closing = true;
        // Stopping closes the file, and waits for the source's server when it went silent.
        MediaWorkers::run([player = m_player, instance = std::move(m_instance), link = m_link]() mutable {
            libvlc_media_player_stop(player);
            libvlc_media_player_release(player);
            instance.reset();
            const QMutexLocker lock(&link->mutex);
            if (VlcMediaRecorder *recorder = link->recorder)
                QMetaObject::invokeMethod(
                    recorder, [recorder] {
                        recorder->m_closing = false;
                        Q_EMIT recorder->closed();
                    },
                    Qt::QueuedConnection);
        });
        m_player = nullptr;
    }
    m_instance.reset();
}

void VlcMediaRecorder::setEventsAttached(bool attached)
{
    setVlcEventsAttached(m_player, kRecorderEvents, &VlcMediaRecorder::onEvent, this, attached);
}

// On libVLC's threads.
void VlcMediaRecorder::onEvent(const libvlc_event_t *event, void *data)
{
    auto *self = static_cast<VlcMediaRecorder *>(data);
    if (event->type == libvlc_MediaPlayerPlaying) {
        if (!self->m_startPending.exchange(true))
            QMetaObject::invokeMethod(
                self, [self, run = self->m_run.load()] { self->deliverStart(run); }, Qt::QueuedConnection);
        return;
    }
    if (event->type == libvlc_MediaPlayerEncounteredError)
        self->m_errorSeen = true;
    self->queueEnd();
}

// On libVLC's threads.
void VlcMediaRecorder::onOutputFailure(const QString &line)
{
    m_outputFailure = line;
    m_outputFailed = true;
    queueEnd();
}

void VlcMediaRecorder::queueEnd()
{
    if (m_endPending.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this, [this, run = m_run.load()] { deliverEnd(run); }, Qt::QueuedConnection);
}

void VlcMediaRecorder::deliverStart(int run)
{
    if (!m_player || run != m_run)
        return; // disposed meanwhile: nothing to report
    toolkit::log(toolkit::LogLevel::Debug, kTag, QStringLiteral("recorder %1 writes").arg(m_id));
    Q_EMIT started();
}

void VlcMediaRecorder::deliverEnd(int run)
{
    if (!m_player || run != m_run)
        return; // disposed meanwhile: nothing to report
    QString reason = QStringLiteral("the source ended");
    const bool outputFailed = m_outputFailed;
    if (outputFailed) {
        reason = QStringLiteral("the file cannot be written: ") + m_outputFailure;
    } else if (m_errorSeen) {
        const QString detail = m_instance ? m_instance->lastError() : QString();
        reason = detail.isEmpty() ? QStringLiteral("the recording failed") : detail;
    }
    toolkit::log(toolkit::LogLevel::Warning, kTag, QStringLiteral("recorder %1 stopped: %2").arg(m_id).arg(reason));
    dispose();
    Q_EMIT ended(reason, outputFailed);
}

} // namespace platform
