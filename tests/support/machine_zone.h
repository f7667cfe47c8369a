#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace testing_support {

// The machine's time zone of this process for one scope: a zone name ("Europe/Berlin") or a
// POSIX rule ("KST-9", which needs no zone database). The zone before it comes back at the end.
class MachineZone
{
public:
    explicit MachineZone(const char *zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~MachineZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    MachineZone(const MachineZone &) = delete;
    MachineZone &operator=(const MachineZone &) = delete;

private:
    bool m_had;
    QByteArray m_old;
};

} // namespace testing_support
