/*
 * Keeps one process-wide hash from name to SendPort behind a single mutex; registering, looking up
 * and removing each hold the lock throughout, so testing a name and inserting it cannot interleave
 * with another thread.
 */
#include "toolkit/port_name_server.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace toolkit {

namespace {

struct Registry
{
    QMutex mutex;
    QHash<QString, SendPort> ports;
};

Registry &registry()
{
    // Built on the first call, and C++ lets only one thread build it.
    static Registry instance;
    return instance;
}

} // namespace

bool PortNameServer::registerPortWithName(const SendPort &port, const QString &name)
{
    auto &reg = registry();
    QMutexLocker locker(&reg.mutex);
    if (reg.ports.contains(name))
        return false;
    reg.ports.insert(name, port);
    return true;
}

std::optional<SendPort> PortNameServer::lookupPortByName(const QString &name)
{
    auto &reg = registry();
    QMutexLocker locker(&reg.mutex);
    const auto it = reg.ports.constFind(name);
    if (it == reg.ports.constEnd())
        return std::nullopt;
    // The copy is made before the locker releases the mutex, so a removal on another thread cannot
    // invalidate the iterator first.
    return *it;
}

bool PortNameServer::removePortNameMapping(const QString &name)
{
    auto &reg = registry();
    QMutexLocker locker(&reg.mutex);
    return reg.ports.remove(name) > 0;
}

} // namespace toolkit
