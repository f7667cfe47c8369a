#include "platform/network_access.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>

namespace platform {

namespace {

QPointer<QNetworkAccessManager> &managerSlot()
{
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

// The manager runs its HTTP connections on a thread with an event loop of its own. It goes
// before the application object does: left to the application's own teardown, that thread
// may still deliver an event (a connection closing) while the application is half gone.
void deleteManager()
{
    delete managerSlot().data();
}

} // namespace

QNetworkAccessManager &networkAccessManager()
{
    QPointer<QNetworkAccessManager> &manager = managerSlot();
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        qAddPostRoutine(&deleteManager);
    }
    return *manager;
}

} // namespace platform
