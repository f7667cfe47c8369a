#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

#include <cstdarg>

struct libvlc_instance_t;
struct vlc_log_t;

namespace platform {

// One libVLC instance with its command-line arguments. It keeps the last error line that
// libVLC logged, so a failure can say what went wrong; libVLC's other lines are dropped.
class VlcInstance
{
public:
    explicit VlcInstance(const QStringList &arguments);
    ~VlcInstance();
    VlcInstance(const VlcInstance &) = delete;
    VlcInstance &operator=(const VlcInstance &) = delete;

    // nullptr when libVLC could not start (no plug-ins, a bad argument).
    libvlc_instance_t *get() const { return m_instance; }
    QString lastError() const;

    static QString version();

private:
    static void onLog(void *data, int level, const vlc_log_t *context, const char *format, va_list args);

    libvlc_instance_t *m_instance = nullptr;
    mutable QMutex m_mutex;
    QString m_lastError;
};

} // namespace platform
