#include "app/controllers/controller_route_my.h"

#include "app/managers/manager_my_data.h"
#include "toolkit/app_context.h"

#include <QPointer>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <utility>

namespace {

QString regDateOf(const MyActivity &record)
{
    return std::visit([](const auto &held) { return held.regDate; }, record);
}

// The day and the time are read apart and put on Korea's clock: read as one on the machine's
// clock, a stamp in its daylight-saving gap (02:30 on the night Berlin skips an hour) would
// not exist and sort with the unreadable ones.
std::optional<QDateTime> serverMoment(const QString &stamp)
{
    const QStringList parts = stamp.split(QLatin1Char(' '));
    if (parts.size() != 2)
        return std::nullopt;
    const QDate day = QDate::fromString(parts.at(0), QStringLiteral("yyyy-MM-dd"));
    const QTime clock = QTime::fromString(parts.at(1), QStringLiteral("HH:mm:ss"));
    if (!day.isValid() || !clock.isValid())
        return std::nullopt;
    return QDateTime(day, clock, QTimeZone(9 * 3600));
}

} // namespace

namespace my_activity {

std::optional<QDateTime> moment(const MyActivity &record)
{
    const QString stamp = regDateOf(record);
    return std::holds_alternative<ModelMyChat>(record) ? ModelMyChat::momentOf(stamp) : serverMoment(stamp);
}

QList<MyActivity> merged(const QList<ModelMyChat> &chats, const QList<ModelMyText> &texts, const QList<ModelMyReply> &replies)
{
    QList<std::pair<std::optional<QDateTime>, MyActivity>> dated;
    for (const ModelMyChat &chat : chats)
        dated.append({moment(chat), chat});
    for (const ModelMyText &text : texts)
        dated.append({moment(text), text});
    for (const ModelMyReply &reply : replies)
        dated.append({moment(reply), reply});
    std::stable_sort(dated.begin(), dated.end(), [](const auto &a, const auto &b) {
        if (!a.first || !b.first)
            return a.first.has_value() && !b.first.has_value();
        return *a.first > *b.first;
    });
    QList<MyActivity> records;
    for (const auto &entry : std::as_const(dated))
        records.append(entry.second);
    return records;
}

} // namespace my_activity

RouteMyController::RouteMyController(const toolkit::AppContext &context, QObject *parent)
    : ChangeNotifier(parent)
    , m_myData(context.get<MyDataManager>())
{
}

RouteMyController::~RouteMyController() = default;

QCoro::Task<RouteMyController::Loaded> RouteMyController::loadActivity()
{
    QPointer<RouteMyController> self(this);
    const quint64 run = ++m_activityRun;
    ++m_loads;
    const auto superseded = [this, run] {
        if (run == m_activityRun)
            return false;
        --m_loads;
        return true;
    };
    auto chatting = m_myData.getMyChatList();
    const QList<ModelMyChat> chats = co_await std::move(chatting);
    if (!self || superseded())
        co_return Loaded::stale;
    auto writing = m_myData.myTexts().load();
    const std::optional<QList<ModelMyText>> texts = co_await std::move(writing);
    if (!self || superseded())
        co_return Loaded::stale;
    auto replying = m_myData.myReplies().load();
    const std::optional<QList<ModelMyReply>> replies = co_await std::move(replying);
    if (!self || superseded())
        co_return Loaded::stale;
    --m_loads;
    if (!texts || !replies)
        co_return Loaded::failed;
    // The models, not the answers: what was deleted or edited meanwhile (in the history) has
    // been made again over them.
    m_records = my_activity::merged(chats, m_myData.myTexts().items(), m_myData.myReplies().items());
    co_return Loaded::done;
}
