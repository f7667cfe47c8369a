/*
 * Supplies what tests of reply lists share: JSON replies, list answers and a fake login. replyJson
 * makes one record, replies numbers several, and listBody wraps them under the key a list expects.
 * ReplyTest adds the login to the chat fixture's context.
 */
#pragma once

#include "app/widgets/dialogs/dialog_radio.h"
#include "tests/app/widgets/chat_fixture.h"
#include "tests/support/fake_sign_in.h"

#include <QJsonArray>
#include <QLabel>

namespace reply_testing {

using namespace chat_testing;

using testing_support::FakeSignIn;

// The text is built from the reply number and the name from the user number, so tests can foresee
// both.
inline QJsonObject replyJson(int replyID, int userNo, int blocked = 0)
{
    return QJsonObject{
        {QStringLiteral("replyID"), replyID},
        {QStringLiteral("userNo"), userNo},
        {QStringLiteral("userID"), QStringLiteral("user%1").arg(userNo)},
        {QStringLiteral("dispName"), QStringLiteral("청취자%1").arg(userNo)},
        {QStringLiteral("content"), QStringLiteral("댓글 %1").arg(replyID)},
        {QStringLiteral("modDate"), QStringLiteral("2026-12-15 15:20:00")},
        {QStringLiteral("blocked"), blocked},
    };
}

inline QByteArray listBody(const QString &key, const QList<QJsonObject> &replies)
{
    QJsonArray list;
    for (const QJsonObject &reply : replies)
        list.append(reply);
    return QJsonDocument(QJsonObject{{key, list}}).toJson(QJsonDocument::Compact);
}

// Replies 1..count by listener 2000 + id.
inline QList<QJsonObject> replies(int count)
{
    QList<QJsonObject> made;
    for (int id = 1; id <= count; ++id)
        made.append(replyJson(id, 2000 + id));
    return made;
}

class ReplyTest : public ChatTest
{
public:
    void SetUp() override
    {
        ChatTest::SetUp();
        // Must happen before a widget is built from the context; afterwards tests change
        // login.signedIn to sign the listener in or out.
        context.provide<SignInService>(&login);
    }

    // Picks the reason dialog's first reason and sends it.
    void sendReason()
    {
        // A failed ASSERT leaves only this helper, so the calling test goes on.
        ASSERT_TRUE(waitFor([this] { return dialog<RadioDialog>() != nullptr; }));
        settle(200);
        QTest::mouseClick(dialog<RadioDialog>()->sendButton(), Qt::LeftButton);
    }

    FakeSignIn login;
};

} // namespace reply_testing
