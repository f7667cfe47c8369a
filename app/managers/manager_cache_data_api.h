#pragma once

#include "app/managers/cache_data_item.h"
#include "app/managers/tick_schedule.h"
#include "platform/scheduler.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>
#include <vector>

// The scheduler of the live streams polled over HTTP. Once a second it asks the endpoint of
// every due item, one after the other, and hands each successful reply to the item's
// callback. In simple mode only the items allowed there run; in the background only the items
// allowed there whose playing test (if any) passes. Its notifications come after the frame.
class CacheDataApiManager : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    using Response = APIResponse<QJsonObject>;
    // Asks a stream's endpoint; nothing (std::nullopt) for an id without one.
    using Requester = std::function<QCoro::Task<std::optional<Response>>(QString id, int ch, int station)>;

    static constexpr qint64 kTickMs = 1000;

    // requester: how items are asked; empty means requestStream.
    explicit CacheDataApiManager(Requester requester = {}, QObject *parent = nullptr);
    ~CacheDataApiManager() override;

    // Waits until no tick runs, replaces an item of the same id, appends the item.
    QCoro::Task<void> addCacheDataApi(CacheDataItem item);
    QCoro::Task<void> addCacheDataApis(QList<CacheDataItem> items);
    // Marks the id's items removed; they leave at the end of the next free tick.
    void removeCacheDataApi(const QString &id);
    bool isRegistered(const QString &id) const;
    QCoro::Task<void> clearCacheDataApis();
    // Stops the tick and clears the list.
    void dispose();

    const std::vector<std::shared_ptr<CacheDataItem>> &cacheDataApis() const { return m_schedule.items(); }
    bool isTickRunning() const { return m_schedule.isBusy(); }

    // One request to the stream's endpoint with the channel (and the region for "pc" and
    // "c"); used by the polling and by the socket listeners' HTTP fallbacks.
    static QCoro::Task<std::optional<Response>> requestStream(QString id, int ch, int station);

private:
    void onTick();
    QCoro::Task<void> runItem(std::shared_ptr<CacheDataItem> item);

    Requester m_requester;
    TickSchedule<CacheDataItem> m_schedule;
    platform::ScheduledTimer m_timer;
};
