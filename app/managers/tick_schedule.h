#pragma once

#include "app/utils/logger.h"
#include "toolkit/completer.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The counting rules shared by the two real-time schedulers (HTTP polling and socket checks).
// Once a second the owner calls tick(). An item runs at its first free tick and then every
// period ticks; a tick that finds the previous one still running (busy) only counts and marks
// the items that fell due as delayed, and a delayed item runs at the next free tick, once.
// Additions and clearing wait for the lock, so the list never changes length during a walk;
// removal only marks, and a marked item still runs once when it had not run yet or was
// delayed.
//
// Item needs: id, triggeredPeriod (at least 1), callCount, removed, delayed and toString().
template<typename Item>
class TickSchedule
{
public:
    using Ptr = std::shared_ptr<Item>;
    using RunDue = std::function<QCoro::Task<void>(Ptr)>;
    using OnRemoved = std::function<void(Item &)>;

    explicit TickSchedule(QString tag)
        : m_tag(std::move(tag))
    {
        m_lock.complete();
    }

    const std::vector<Ptr> &items() const { return m_items; }
    bool isBusy() const { return !m_lock.isCompleted(); }

    static bool isCallAble(const Item &item) { return !item.removed && item.callCount % item.triggeredPeriod == 0; }
    static bool isDue(const Item &item) { return item.delayed || item.callCount == 0 || isCallAble(item); }

    // Waits until no tick walks the list, then replaces the items of the new item's id by it
    // (see replace). Answers the items taken out, or nothing when the owner went meanwhile.
    QCoro::Task<std::optional<std::vector<Ptr>>> addWhenFree(QPointer<QObject> owner, Ptr item, qint64 periodSeconds)
    {
        co_await waitUntilFree();
        if (!owner)
            co_return std::nullopt;
        co_return replace(std::move(item), periodSeconds);
    }

    // Waits until no tick walks the list, then empties it. Answers the items taken out, or
    // nothing when the owner went meanwhile.
    QCoro::Task<std::optional<std::vector<Ptr>>> clearWhenFree(QPointer<QObject> owner)
    {
        co_await waitUntilFree();
        if (!owner)
            co_return std::nullopt;
        co_return std::exchange(m_items, {});
    }

    // One tick. runDue runs a due item; the walk waits for it. owner is the object holding
    // this schedule: when it is gone after a wait, the tick ends without touching anything.
    QCoro::Task<void> tick(QPointer<QObject> owner, RunDue runDue, OnRemoved onRemoved)
    {
        if (isBusy()) {
            for (const Ptr &item : m_items) {
                if (item->callCount == 0 || isCallAble(*item))
                    item->delayed = true;
                ++item->callCount;
            }
            co_return;
        }
        m_lock = toolkit::Completer<void>();
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            const Ptr item = m_items[i];
            if (isDue(*item)) {
                try {
                    co_await runDue(item);
                } catch (const std::exception &e) {
                    if (owner)
                        Logger::error(m_tag, item->id + QStringLiteral(" failed: ") + QString::fromUtf8(e.what()));
                }
                if (!owner)
                    co_return;
                item->delayed = false;
            }
            ++item->callCount;
        }
        std::vector<Ptr> kept;
        for (const Ptr &item : m_items) {
            if (!item->removed) {
                kept.push_back(item);
                continue;
            }
            Logger::debug(m_tag, item->toString() + QStringLiteral(" is removed!"));
            if (onRemoved)
                onRemoved(*item);
        }
        m_items = std::move(kept);
        m_lock.complete();
    }

    // Takes every item of the new item's id out of the list at once (they are handed back)
    // and appends the new item, counting from 0 with a period of periodSeconds (at least 1).
    // Call only while no tick walks the list.
    std::vector<Ptr> replace(Ptr item, qint64 periodSeconds)
    {
        item->triggeredPeriod = static_cast<int>(std::clamp<qint64>(periodSeconds, 1, 24 * 3600));
        item->callCount = 0;
        item->removed = false;
        item->delayed = false;
        std::vector<Ptr> taken;
        std::erase_if(m_items, [&](const Ptr &existing) {
            if (existing->id != item->id)
                return false;
            taken.push_back(existing);
            return true;
        });
        m_items.push_back(std::move(item));
        return taken;
    }

    // Marks every item of the id removed; it leaves the list at the end of the next free tick.
    void markRemoved(const QString &id)
    {
        const auto count = std::count_if(m_items.begin(), m_items.end(), [&](const Ptr &item) { return item->id == id; });
        if (count > 1)
            Logger::critical(m_tag, QStringLiteral("multiple sockets with the same id: ") + id);
        for (const Ptr &item : m_items) {
            if (item->id != id || item->removed)
                continue;
            item->removed = true;
            Logger::info(m_tag, QStringLiteral("sockets removed id: ") + id);
        }
    }

    // The first item of the id exists and is not marked removed.
    bool isRegistered(const QString &id) const
    {
        const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const Ptr &item) { return item->id == id; });
        return it != m_items.end() && !(*it)->removed;
    }

private:
    // The caller checks that the owner still exists before it touches the schedule again.
    QCoro::Task<void> waitUntilFree()
    {
        while (isBusy()) {
            toolkit::Completer<void> lock = m_lock;
            co_await lock;
        }
    }

    QString m_tag;
    toolkit::Completer<void> m_lock;
    std::vector<Ptr> m_items;
};
