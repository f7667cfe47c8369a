/*
 * Holds off the desktop's screen saver through D-Bus. enable() sends Inhibit and keeps the cookie
 * from the reply, which disable() hands back with UnInhibit. As the reply comes later, m_enabled
 * and m_request decide whether its cookie is still wanted.
 */
#include "platform/wake_lock.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

#include <utility>

namespace platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

// The session bus when the screen-saver service is on it.
bool serviceAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    // A failed query yields the default value, false, and so counts as no service.
    return bus.interface()->isServiceRegistered(kService).value();
}

IWakeLock *s_installedLock = nullptr;

} // namespace

DBusWakeLock::DBusWakeLock(QObject *parent)
    : QObject(parent)
{
}

DBusWakeLock::~DBusWakeLock()
{
    disable();
}

void DBusWakeLock::enable()
{
    if (m_enabled)
        return;
    // Set before the service check, so isEnabled() holds even without a service; Inhibit is then
    // not tried again until after a disable().
    m_enabled = true;
    if (!serviceAvailable())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << QStringLiteral("Playing video");
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    // With enable, disable, enable the numbers run 1, 2, 3: the reply to request 1 finds m_request
    // at 3 and its cookie is released, while that of request 3 is kept.
    const quint64 request = ++m_request;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, request](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError())
            return;
        if (m_enabled && request == m_request)
            m_cookie = reply.value();
        else
            release(reply.value()); // disabled (or enabled anew) while the call was on its way
    });
}

void DBusWakeLock::disable()
{
    if (!m_enabled)
        return;
    m_enabled = false;
    ++m_request;
    // Zeroing the cookie keeps it from being released twice. It is still 0 while the Inhibit is
    // unanswered, and release() then sends nothing.
    release(std::exchange(m_cookie, 0u));
}

void DBusWakeLock::release(uint cookie)
{
    if (cookie == 0 || !QDBusConnection::sessionBus().isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
    call << cookie;
    QDBusConnection::sessionBus().asyncCall(call);
}

IWakeLock &wakeLock()
{
    if (s_installedLock)
        return *s_installedLock;
    // Never destroyed: at exit the bus connection goes, and with it any lock still held.
    static auto *lock = new DBusWakeLock;
    return *lock;
}

void installWakeLock(IWakeLock *lock)
{
    // Only the pointer is kept, so the caller's lock must outlive its use through wakeLock().
    s_installedLock = lock;
}

} // namespace platform
