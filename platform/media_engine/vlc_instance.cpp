#include "platform/media_engine/vlc_instance.h"

#include <QMutexLocker>

#include <vlc/vlc.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace platform {

VlcInstance::VlcInstance(const QStringList &arguments)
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
void VlcInstance::onLog(void *data, int level, const vlc_log_t *, const char *format, va_list args)
{
    if (level < LIBVLC_ERROR)
        return;
    char line[512];
    std::vsnprintf(line, sizeof line, format, args);
    auto *self = static_cast<VlcInstance *>(data);
    QMutexLocker lock(&self->m_mutex);
    self->m_lastError = QString::fromUtf8(line);
}

} // namespace platform
