#include "platform/media_engine/vlc_instance.h"

#include <QMutexLocker>

#include <vlc/vlc.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// The line a decoder logs each time it cannot get an audio output.
constexpr char kAudioOutputFailure[] = "failed to create audio output";
// The kind of object that writes a stream output's file; its errors are the file's.
constexpr char kOutputObject[] = "access out";

} // namespace

VlcInstance::VlcInstance(const QStringList &arguments, AudioOutputFailure onAudioOutputFailure)
    : m_onAudioOutputFailure(std::move(onAudioOutputFailure))
{
    std::vector<QByteArray> storage;
    storage.reserve(arguments.size());
    std::vector<const char *> argv;
    for (const QString &argument : arguments) {
        storage.push_back(argument.toUtf8());
        argv.push_back(storage.back().constData());
    }
    m_instance = libvlc_new(static_cast<int>(argv.size()), argv.data());
    if (m_instance)
        libvlc_log_set(m_instance, &VlcInstance::onLog, this);
}

VlcInstance::~VlcInstance()
{
    if (!m_instance)
        return;
    libvlc_log_unset(m_instance);
    libvlc_release(m_instance);
}

QString VlcInstance::lastError() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastError;
}

QString VlcInstance::version()
{
    return QString::fromUtf8(libvlc_get_version());
}

// On libVLC's threads: only record.
void VlcInstance::onLog(void *data, int level, const vlc_log_t *context, const char *format, va_list args)
{
    if (level < LIBVLC_ERROR)
        return;
    auto *self = static_cast<VlcInstance *>(data);
    if (self->m_onAudioOutputFailure && std::strcmp(format, kAudioOutputFailure) == 0 && !self->m_audioOutputFailed.exchange(true))
        self->m_onAudioOutputFailure();
    char line[512];
    std::vsnprintf(line, sizeof line, format, args);
    const QString text = QString::fromUtf8(line);
    {
        QMutexLocker lock(&self->m_mutex);
        self->m_lastError = text;
    }
    if (self->m_onOutputFailure && !self->m_outputFailed.load()) {
        const char *objectType = nullptr;
        const char *header = nullptr;
        uintptr_t objectId = 0;
        libvlc_log_get_object(context, &objectType, &header, &objectId);
        if (objectType && std::strcmp(objectType, kOutputObject) == 0 && !self->m_outputFailed.exchange(true))
            self->m_onOutputFailure(text);
    }
}

void setVlcEventsAttached(libvlc_media_player_t *player, std::span<const int> events, void (*callback)(const libvlc_event_t *, void *),
                          void *data, bool attached)
{
    libvlc_event_manager_t *manager = libvlc_media_player_event_manager(player);
    for (const int type : events) {
        if (attached)
            libvlc_event_attach(manager, type, callback, data);
        else
            libvlc_event_detach(manager, type, callback, data);
    }
}

} // namespace platform
