/*
 * Runs registered socket checks from a periodic timer and keeps their list in a schedule. A timer
 * tick hands the schedule two callbacks, one to run an item and one to dispose of its listener.
 * Adding and clearing are coroutines that wait for the schedule to be free, then dispose of what
 * was taken out and notify. Since the manager can be destroyed during such a wait, they check a
 * QPointer to it before touching members again.
 */
#include "app/managers/manager_socket.h"

#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"

namespace {
const QString kTag = QStringLiteral("SocketManager");
}

SocketManager::SocketManager(QObject *parent)
    : toolkit::ChangeNotifier(parent)
    , m_schedule(kTag)
{
    m_timer = platform::scheduler().periodic(
        kTickMs, [this] { onTick(); }, this);
}

SocketManager::~SocketManager() = default;

void SocketManager::setServerIP(const QString &address)
{
    if (address.isEmpty()) {
        Logger::critical(kTag, QStringLiteral("!!!!!!!SERVER IP FOR SOCKETS IS EMPTY!!!!!!!"));
        return;
    }
    m_serverIP = address;
    Logger::info(kTag, QStringLiteral("set serverIP for sockets: ") + address);
}

void SocketManager::onTick()
{
    // The tick is not awaited here; the timer callback can return while a check is still
    // suspended.
    toolkit::fireAndForget(m_schedule.tick(
                               QPointer<QObject>(this),
                               [this](std::shared_ptr<SocketItem> item) { return runItem(std::move(item)); },
                               [](SocketItem &item) {
                                   if (item.socket)
                                       item.socket->dispose();
                               }),
                           kTag);
}

QCoro::Task<void> SocketManager::runItem(std::shared_ptr<SocketItem> item)
{
    // The raw pointer stays valid across the co_await because the item parameter, kept in the
    // coroutine frame, shares ownership of the listener's holder.
    SocketBase *socket = item->socket.get();
    if (!socket)
        co_return;
    const QString name = socket->name();
    Logger::warning(kTag, QStringLiteral("[Socket] TASK CALL ") + name);
    QPointer<SocketManager> self(this);
    bool timedOut = false;
    try {
        co_await socket->call();
    } catch (const SocketTimeoutError &) {
        timedOut = true;
    } catch (const std::exception &e) {
        if (self)
            Logger::error(kTag, name + QStringLiteral(" SOCKET ERROR : ") + QString::fromUtf8(e.what()));
        co_return;
    }
    // A completed call needs nothing more; only a timeout goes on to the state check.
    if (!self || !timedOut)
        co_return;
    // The item (and with it the listener) is held by this run, so the listener is still there.
    const int state = socket->processState();
    Logger::error(kTag, QStringLiteral("%1 + %2 Server Disconnect").arg(name).arg(state));
    if (state == 2) {
        // The time code said the data changed, but it did not arrive: ask over HTTP once.
        Logger::error(kTag, QStringLiteral("DATA REQ Processing Fail..."));
        if (const SocketBase::FailHandler &fallback = socket->onFail())
            toolkit::fireAndForgetCall(fallback, kTag);
    }
}

QCoro::Task<void> SocketManager::addSocket(SocketItem item)
{
    QPointer<SocketManager> self(this);
    auto added = std::make_shared<SocketItem>(std::move(item));
    // The shared pointer is copied into the schedule, not moved, since toString below still needs
    // it.
    const auto replaced = co_await m_schedule.addWhenFree(self.data(), added, added->duration.count());
    if (!replaced || !self)
        co_return;
    for (const auto &old : *replaced) {
        if (old->socket)
            old->socket->dispose();
    }
    Logger::info(kTag, QStringLiteral("add new Socket ") + added->toString());
    notifyListenersAfterFrame();
}

QCoro::Task<void> SocketManager::addSockets(std::vector<SocketItem> items)
{
    QPointer<SocketManager> self(this);
    for (SocketItem &item : items) {
        // One at a time, so the items enter in vector order, and a later one with the same id
        // replaces an earlier one.
        co_await addSocket(std::move(item));
        if (!self)
            co_return;
    }
}

void SocketManager::removeSocket(const QString &id)
{
    // Only a mark, so the notification goes out while the item may still be listed.
    m_schedule.markRemoved(id);
    notifyListenersAfterFrame();
}

bool SocketManager::isRegistered(const QString &id) const
{
    return m_schedule.isRegistered(id);
}

QCoro::Task<void> SocketManager::clearSockets()
{
    QPointer<SocketManager> self(this);
    const auto cleared = co_await m_schedule.clearWhenFree(self.data());
    if (!cleared || !self)
        co_return;
    for (const auto &item : *cleared) {
        if (item->socket)
            item->socket->dispose();
    }
    Logger::info(kTag, QStringLiteral("SocketManager task clear"));
    notifyListenersAfterFrame();
}

void SocketManager::dispose()
{
    Logger::info(kTag, QStringLiteral("SocketManager dispose"));
    // Cancelled first, so no new tick begins while clearSockets waits for a running one.
    m_timer.cancel();
    toolkit::fireAndForget(clearSockets(), kTag);
}
