#pragma once

#include "app/managers/socket_item.h"
#include "app/managers/tick_schedule.h"
#include "platform/scheduler.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <vector>

// The scheduler of the live streams checked over the socket protocol. Once a second it runs
// the listeners that are due, one after the other, each check waited for; when a data request
// is left without a complete reply it starts the listener's HTTP fallback. The listeners
// themselves stay quiet in the background and, but for the programme now, in simple mode.
// Its notifications come after the frame.
class SocketManager : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr qint64 kTickMs = 1000;

    explicit SocketManager(QObject *parent = nullptr);
    ~SocketManager() override;

    const QString &serverIP() const { return m_serverIP; }
    // An empty address is refused and the old one stays. Listeners keep the address they
    // were made with.
    void setServerIP(const QString &address);

    // Waits until no tick runs, disposes and takes out an item of the same id, appends the item.
    QCoro::Task<void> addSocket(SocketItem item);
    QCoro::Task<void> addSockets(std::vector<SocketItem> items);
    // Marks the id's items removed; they leave (and their listeners are disposed) at the end
    // of the next free tick.
    void removeSocket(const QString &id);
    bool isRegistered(const QString &id) const;
    QCoro::Task<void> clearSockets();
    // Stops the tick and clears the list.
    void dispose();

    const std::vector<std::shared_ptr<SocketItem>> &sockets() const { return m_schedule.items(); }
    bool isTickRunning() const { return m_schedule.isBusy(); }

private:
    void onTick();
    QCoro::Task<void> runItem(std::shared_ptr<SocketItem> item);

    QString m_serverIP;
    TickSchedule<SocketItem> m_schedule;
    platform::ScheduledTimer m_timer;
};
