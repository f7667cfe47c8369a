#include "app/controllers/controller_route_my.h"
#include "tests/support/machine_zone.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <type_traits>

namespace route_my_activity {

ModelMyChat chatAt(const QString &stamp)
{
    ModelMyChat chat;
    chat.content = stamp;
    chat.regDate = stamp;
    return chat;
}

ModelMyText textAt(int id, const QString &stamp)
{
    ModelMyText text;
    text.textID = id;
    text.regDate = stamp;
    return text;
}

ModelMyReply replyAt(int id, const QString &stamp)
{
    ModelMyReply reply;
    reply.replyID = id;
    reply.regDate = stamp;
    return reply;
}

// "c", "t" or "r" with the record's stamp, and a text's or reply's id.
QStringList describe(const QList<MyActivity> &records)
{
    QStringList shown;
    for (const MyActivity &record : records) {
        shown.append(std::visit(
            [](const auto &held) {
                using T = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<T, ModelMyChat>)
                    return QStringLiteral("c ") + held.regDate;
                else if constexpr (std::is_same_v<T, ModelMyText>)
                    return QStringLiteral("t%1 ").arg(held.textID) + held.regDate;
                else
                    return QStringLiteral("r%1 ").arg(held.replyID) + held.regDate;
            },
            record));
    }
    return shown;
}

struct MergeCase
{
    const char *name;
    const char *zone;
    QList<ModelMyChat> chats;
    QList<ModelMyText> texts;
    QList<ModelMyReply> replies;
    QStringList order;
};

// Newest first by the moment written, chats, texts and replies alike; the stamps are Korea's
// time wherever the machine is.
TEST(RouteMyControllerActivity, MergesNewestFirst)
{
    const QList<MergeCase> cases = {
        // A chat's morning stamp against a text's evening one on the same day; noon;
        // unreadable stamps last, in their order.
        {"order",
         "Asia/Seoul",
         {chatAt(QStringLiteral("2024-05-02 오전 9:05")), chatAt(QStringLiteral("2024-05-02 오후 12:30")), chatAt(QStringLiteral("어제"))},
         {textAt(1, QStringLiteral("2024-05-02 23:10:00")), textAt(2, QStringLiteral("2024-05-02 12:05:00"))},
         {replyAt(1, QStringLiteral("2024-05-01 23:59:59")), replyAt(2, QStringLiteral("2024-05-02"))},
         {QStringLiteral("t1 2024-05-02 23:10:00"), QStringLiteral("c 2024-05-02 오후 12:30"), QStringLiteral("t2 2024-05-02 12:05:00"),
          QStringLiteral("c 2024-05-02 오전 9:05"), QStringLiteral("r1 2024-05-01 23:59:59"), QStringLiteral("c 어제"),
          QStringLiteral("r2 2024-05-02")}},
        // The same moment: chats, then texts, then replies, each in the order given.
        {"ties",
         "Asia/Seoul",
         {chatAt(QStringLiteral("2024-05-02 오후 3:00"))},
         {textAt(2, QStringLiteral("2024-05-02 15:00:00")), textAt(1, QStringLiteral("2024-05-02 15:00:00"))},
         {replyAt(1, QStringLiteral("2024-05-02 15:00:00"))},
         {QStringLiteral("c 2024-05-02 오후 3:00"), QStringLiteral("t2 2024-05-02 15:00:00"), QStringLiteral("t1 2024-05-02 15:00:00"),
          QStringLiteral("r1 2024-05-02 15:00:00")}},
        // In Berlin, 02:30 on the night its clocks skip from 02:00 to 03:00 is a moment like any
        // other, between 02:00 and 03:00.
        {"daylight-saving gap",
         "Europe/Berlin",
         {chatAt(QStringLiteral("2026-03-29 오전 2:30")), chatAt(QStringLiteral("2026-03-29 오후 6:05"))},
         {textAt(1, QStringLiteral("2026-03-29 02:00:00")), textAt(2, QStringLiteral("2026-03-29 03:00:00")),
          textAt(3, QStringLiteral("2026-03-29 18:10:00"))},
         {replyAt(1, QStringLiteral("2026-03-29 02:45:00"))},
         {QStringLiteral("t3 2026-03-29 18:10:00"), QStringLiteral("c 2026-03-29 오후 6:05"), QStringLiteral("t2 2026-03-29 03:00:00"),
          QStringLiteral("r1 2026-03-29 02:45:00"), QStringLiteral("c 2026-03-29 오전 2:30"), QStringLiteral("t1 2026-03-29 02:00:00")}},
    };
    for (const MergeCase &each : cases) {
        SCOPED_TRACE(each.name);
        const testing_support::MachineZone zone(each.zone);
        EXPECT_EQ(describe(my_activity::merged(each.chats, each.texts, each.replies)), each.order);
    }
}

} // namespace route_my_activity
