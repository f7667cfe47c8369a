/*
 * Checks how the player's dialogs report back when they are shown through a root navigator. A
 * two-button question returns a task that yields the listener's answer, while a one-button notice
 * returns at once whether it could be shown and is later closed by its message. Each test opens
 * dialogs in a UiShell, acts as the listener and lets the shell settle before it reads the result.
 */
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "app/widgets/dialogs/player_dialogs.h"
#include "tests/app/routes/ui_shell.h"
#include "tests/support/test_helpers.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::UiShell;

namespace {

using testing_support::shown;

TEST(RootNavigatorPlayerDialogs, AnswerThePressedButtonDismissalOrNoNavigator)
{
    UiShell shell;
    RootNavigatorPlayerDialogs dialogs(shell.root);

    auto asked = dialogs.showTwobuttonDialog(QStringLiteral("녹음을 중지할까요?"), QStringLiteral("확인"), QStringLiteral("취소"), true);
    auto *dialog = shown<TwobuttonDialog>(shell);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->secondButton(), Qt::LeftButton);
    shell.settle();
    // The answer must be there once the shell has settled, so that reading the task on the next
    // line has nothing left to wait for.
    ASSERT_TRUE(asked.isReady());
    EXPECT_EQ(testing_support::runTask(std::move(asked)), std::optional<int>(1));

    auto dismissed = dialogs.showTwobuttonDialog(QStringLiteral("m"), QStringLiteral("a"), QStringLiteral("b"), true);
    shown<TwobuttonDialog>(shell);
    auto *route = qobject_cast<toolkit::ModalRoute *>(shell.root->currentRoute());
    ASSERT_NE(route, nullptr);
    QTest::mouseClick(route->barrier(), Qt::LeftButton, {}, QPoint(5, 5));
    shell.settle();
    // Dismissal answers -1, which a caller can tell from the second button's 1 and from the empty
    // optional given when there is no navigator.
    EXPECT_EQ(testing_support::runTask(std::move(dismissed)), std::optional<int>(-1));

    EXPECT_TRUE(dialogs.showOnebuttonDialog(QStringLiteral("재생할 수 없습니다.")));
    EXPECT_NE(shown<OnebuttonDialog>(shell), nullptr);

    RootNavigatorPlayerDialogs orphan(nullptr);
    EXPECT_FALSE(orphan.showOnebuttonDialog(QStringLiteral("x")));
    EXPECT_EQ(testing_support::runTask(orphan.showTwobuttonDialog(QStringLiteral("m"), QStringLiteral("a"), QStringLiteral("b"), false)),
              std::nullopt);
}

TEST(RootNavigatorPlayerDialogs, CloseOnlyTheOneButtonDialogsWithTheirMessageThatAreStillOpen)
{
    UiShell shell;
    RootNavigatorPlayerDialogs dialogs(shell.root);
    const QString lost = QStringLiteral("재생에 실패하였습니다.\n사유:라이브 방송에 연결할 수 없습니다");
    ASSERT_TRUE(dialogs.showOnebuttonDialog(QStringLiteral("다른 안내")));
    // Opened second, so the notice to be closed lies over the other one when it is looked up by
    // its message.
    ASSERT_TRUE(dialogs.showOnebuttonDialog(lost));
    ASSERT_NE(shown<OnebuttonDialog>(shell), nullptr);

    EXPECT_TRUE(dialogs.closeOnebuttonDialog(lost));
    shell.settle();
    auto *left = shown<OnebuttonDialog>(shell);
    ASSERT_NE(left, nullptr);
    // Which of the two notices is left shows only in its labels, so their texts are gathered and
    // searched for the other message.
    QStringList texts;
    for (const QLabel *label : left->findChildren<QLabel *>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("다른 안내"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(dialogs.closeOnebuttonDialog(lost)); // already closed

    // One the listener closed is not closed again.
    QTest::mouseClick(left->button(), Qt::LeftButton);
    shell.settle();
    EXPECT_EQ(shown<OnebuttonDialog>(shell), nullptr);
    EXPECT_FALSE(dialogs.closeOnebuttonDialog(QStringLiteral("다른 안내")));
}

} // namespace
