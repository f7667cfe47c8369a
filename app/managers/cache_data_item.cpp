/*
 * Turns a stream id into a ready polling item by looking it up in a fixed table, and prints an
 * item's state as one line of text.
 */
#include "app/managers/cache_data_item.h"

#include <stdexcept>

namespace {

struct StreamRow
{
    const char *id;
    const char *name;
    int periodSeconds;
    bool background;
    bool simpleMode;
    // Whether the item keeps the caller's isPlaying test.
    bool playingTest;
};

// The live streams that the services poll when the application information says so.
constexpr StreamRow kStreams[] = {
    {"pc", "Prgram Now", 180, true, true, false},
    {"vr", "Visible Radio", 60, false, false, false},
    {"os", "OnAir Song", 10, false, false, true},
    {"p", "Poll", 60, false, false, false},
    {"nn", "New", 60, false, false, false},
    {"c", "Chat", 10, true, false, true},
};

} // namespace

QString CacheDataItem::toString() const
{
    return QStringLiteral("[%1 (durarion:%2s) (ch:%3) (station:%4)] callCount: %5, triggeredPeriod: %6, removed: %7, delayed: %8")
        .arg(id)
        .arg(durarion.count())
        .arg(ch)
        .arg(station)
        .arg(callCount)
        .arg(triggeredPeriod)
        .arg(removed ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(delayed ? QStringLiteral("true") : QStringLiteral("false"));
}

// The id must match a row exactly, case included. For example, "os" gives a 10-second period,
// barred from background and simple mode, with the isPlaying test kept; "vr" gives 60 seconds and
// drops the test.
CacheDataItem CacheDataItem::forStream(const QString &id, int ch, int station, PlayingTest isPlaying, Callback callback)
{
    for (const StreamRow &row : kStreams) {
        if (id != QLatin1String(row.id))
            continue;
        CacheDataItem item;
        item.id = id;
        item.name = QString::fromLatin1(row.name);
        item.ch = ch;
        item.station = station;
        item.durarion = std::chrono::seconds(row.periodSeconds);
        item.allowInBackground = row.background;
        item.allowInSimpleMode = row.simpleMode;
        if (row.playingTest)
            item.isPlaying = std::move(isPlaying);
        // Moving out of the parameters inside the loop works because the first match returns at
        // once.
        item.callback = std::move(callback);
        return item;
    }
    // An unknown id, the empty one included, throws instead of yielding an item without a period.
    throw std::invalid_argument("no polled stream \"" + id.toStdString() + '"');
}
