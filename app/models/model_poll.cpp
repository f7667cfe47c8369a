#include "app/models/model_poll.h"

#include "app/models/model_json.h"

namespace {

// "eventDate", else the board lists' "broadDate", which may come as a number.
QString pollDate(const QJsonObject &json)
{
    if (!jsonread::isMissing(json.value(QLatin1String("eventDate"))))
        return jsonread::text(json, "eventDate");
    const QJsonValue broadDate = json.value(QLatin1String("broadDate"));
    if (broadDate.isDouble())
        return QString::number(jsonread::integer64(json, "broadDate"));
    return jsonread::text(json, "broadDate");
}

} // namespace

ModelPoll ModelPoll::fromJson(const QJsonObject &json)
{
    ModelPoll poll;
    poll.ch = jsonread::integer(json, "CH");
    poll.pid = jsonread::integer(json, "PID");
    poll.eventID = jsonread::integer64Of(json, {"eventID", "EventID", "poll_ID", "POLLID"});
    poll.eventType = jsonread::integerOf(json, {"eventType", "Type", "pollType"});
    poll.eventDate = pollDate(json);
    poll.startTime = jsonread::integer(json, "startTime");
    poll.endTime = jsonread::integer(json, "endTime");
    poll.eventTitle = jsonread::textOf(json, {"eventTitle", "Title", "pollTitle"});
    poll.item1 = jsonread::text(json, "item1");
    poll.item2 = jsonread::text(json, "item2");
    poll.item3 = jsonread::text(json, "item3");
    poll.countItem1 = jsonread::integerOf(json, {"count_item1", "Cnt_1"});
    poll.countItem2 = jsonread::integerOf(json, {"count_item2", "Cnt_2"});
    poll.countItem3 = jsonread::integerOf(json, {"count_item3", "Cnt_3"});
    return poll;
}

QJsonObject ModelPoll::toJson() const
{
    return QJsonObject{
        {QStringLiteral("CH"), ch},
        {QStringLiteral("PID"), pid},
        {QStringLiteral("eventID"), eventID},
        {QStringLiteral("eventType"), eventType},
        {QStringLiteral("eventDate"), eventDate},
        {QStringLiteral("startTime"), startTime},
        {QStringLiteral("endTime"), endTime},
        {QStringLiteral("eventTitle"), eventTitle},
        {QStringLiteral("item1"), item1},
        {QStringLiteral("item2"), item2},
        {QStringLiteral("item3"), item3},
        {QStringLiteral("count_item1"), countItem1},
        {QStringLiteral("count_item2"), countItem2},
        {QStringLiteral("count_item3"), countItem3},
    };
}
