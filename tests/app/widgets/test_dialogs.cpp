/*
 * Opens the app's dialogs on a shell whose clock the tests move, works them with clicks and keys,
 * and judges them by the task each opening returns. When a task becomes ready matters as much as
 * its answer, so isReady() is checked around taps and time steps. Dialogs are looked up on the
 * root navigator, where the current route is the topmost one. The login and report tests share a
 * fake sign-in service that counts its calls and keeps the records it was given.
 */
#include "app/managers/sign_in_service.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/dialogs/dialog_connectivity.h"
#include "app/widgets/dialogs/dialog_login_check.h"
#include "app/widgets/dialogs/dialog_nobutton.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_radio.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "app/widgets/dialogs/dialog_twobutton_popup.h"
#include "app/widgets/dialogs/labeled_radio.h"
#include "tests/app/routes/ui_shell.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::runTask;
using testing_support::UiShell;

namespace {

// One flag answers both state questions, so they can never contradict each other, and signIn()
// sets it as a successful login would. The call counter is mutable because the const questions
// have to count too.
class RecordingSignIn : public SignInService
{
public:
    bool signedIn = false;
    int loginPages = 0;
    QList<QVariant> signIns;
    // Every call, to see that nothing asks once the window is gone.
    mutable int calls = 0;

    bool isSignin() const override
    {
        ++calls;
        return signedIn;
    }
    bool isSignOut() const override
    {
        ++calls;
        return !signedIn;
    }
    // The label is made without a parent, so whoever asks for the page has to take it over.
    QWidget *loginPage() override
    {
        ++calls;
        ++loginPages;
        return new QLabel(QStringLiteral("login page"));
    }
    // A record that is no map, or a map without "Result", gives an empty string, which is neither
    // of the results the tests use.
    QString resultOf(const QVariant &record) const override
    {
        ++calls;
        return record.toMap().value(QStringLiteral("Result")).toString();
    }
    QCoro::Task<void> signIn(QVariant record) override
    {
        ++calls;
        signIns.append(record);
        signedIn = true;
        co_return;
    }
};

using testing_support::shown;

// Does not settle afterwards, so a caller can check the state right after the tap or decide how
// much time passes.
void tapBarrier(UiShell &shell)
{
    auto *route = qobject_cast<toolkit::ModalRoute *>(shell.root->currentRoute());
    ASSERT_NE(route, nullptr);
    QTest::mouseClick(route->barrier(), Qt::LeftButton, {}, QPoint(5, 5));
}

// The key goes straight to the top route's host, so the test does not depend on which widget has
// the focus.
void pressEscape(UiShell &shell)
{
    QTest::keyClick(shell.root->currentRoute()->host(), Qt::Key_Escape);
}

// Looks through the whole stack and not just the top, so a modal left beneath another route is
// counted too. Each comparison adds 0 or 1.
int modalCount(const UiShell &shell)
{
    int count = 0;
    for (const toolkit::Route *route : shell.root->routes())
        count += qobject_cast<const toolkit::ModalRoute *>(route) != nullptr;
    return count;
}

TEST(Dialogs, OneButtonClosesOnlyWithItsButtonAndRunsTheActionAfterwards)
{
    UiShell shell;
    bool closedWhenActionRan = false;
    OnebuttonDialogOptions options;
    options.icon = DialogIcon::exclamation;
    // The action receives the dialog while it is still leaving, so its route can be asked:
    // isActive() being false shows that the close came before the action.
    options.onTapAction = [&](QPointer<QWidget> dialog) -> QCoro::Task<void> {
        closedWhenActionRan = !toolkit::Route::of(dialog)->isActive();
        co_return;
    };
    auto task = showOnebuttonDialog(shell.tabPage(), QStringLiteral("\"자동 정지 사용\"을\n허용하여야 작동합니다."), options);
    auto *dialog = shown<OnebuttonDialog>(shell);
    ASSERT_NE(dialog, nullptr);
    // Only x and width are really tested: (432 - 250) / 2 puts the dialog at 91. Its y and height
    // are compared with themselves, because they depend on the text.
    EXPECT_EQ(dialog->geometry(), QRect((432 - 250) / 2, dialog->y(), 250, dialog->height()));
    ASSERT_EQ(dialog->findChildren<RoziziImageView *>().size(), 1);
    EXPECT_EQ(dialog->findChildren<RoziziImageView *>().constFirst()->width(), 25);
    UiShell::saveGrab(&shell.manager, QStringLiteral("dialog_onebutton"));

    tapBarrier(shell);
    pressEscape(shell);
    // Both the tap and Escape came before this check, so neither may end the dialog.
    EXPECT_FALSE(task.isReady());
    QTest::mouseClick(dialog->button(), Qt::LeftButton);
    EXPECT_TRUE(closedWhenActionRan);
    shell.settle(0);
    EXPECT_TRUE(task.isReady());

    // Without an icon: no picture and no gap above the message.
    toolkit::fireAndForget(showOnebuttonDialog(shell.tabPage(), QStringLiteral("확인되었습니다.")), QStringLiteral("test"));
    auto *plain = shown<OnebuttonDialog>(shell);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->findChildren<RoziziImageView *>().isEmpty());
    EXPECT_EQ(plain->findChild<QLabel *>()->y(), 24);
}

TEST(Dialogs, TwoButtonsAnswerZeroOnTheRightAndOneOnTheLeft)
{
    UiShell shell;
    QStringList ran;
    TwobuttonDialogOptions options;
    options.icon = DialogIcon::question;
    options.onTapFirstAction = [&](QPointer<QWidget>) -> QCoro::Task<void> {
        ran.append(QStringLiteral("first"));
        co_return;
    };
    options.onTapSecondAction = [&](QPointer<QWidget>) -> QCoro::Task<void> {
        ran.append(QStringLiteral("second"));
        co_return;
    };
    const QString question = QStringLiteral("선택한 글을 삭제하시겠습니까?");
    auto confirm = showTwobuttonDialog(shell.tabPage(), QStringLiteral("확인"), QStringLiteral("취소"), question, options);
    auto *dialog = shown<TwobuttonDialog>(shell);
    ASSERT_NE(dialog, nullptr);
    EXPECT_LT(dialog->secondButton()->x(), dialog->firstButton()->x()); // "취소" on the left
    EXPECT_EQ(dialog->findChildren<RoziziImageView *>().constFirst()->width(), 30);
    UiShell::saveGrab(&shell.manager, QStringLiteral("dialog_twobutton"));
    tapBarrier(shell);
    pressEscape(shell);
    EXPECT_FALSE(confirm.isReady()); // not dismissible by default
    QTest::mouseClick(dialog->firstButton(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(confirm)), 0);

    auto refuse = showTwobuttonDialog(shell.tabPage(), QStringLiteral("확인"), QStringLiteral("취소"), question, options);
    QTest::mouseClick(shown<TwobuttonDialog>(shell)->secondButton(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(refuse)), 1);
    // One entry for each answered dialog, in order: a button runs its own action once and not the
    // other's.
    EXPECT_EQ(ran, (QStringList{"first", "second"}));

    // The options still hold both actions, so an unchanged list after the tap proves that a
    // dismissal runs neither. Its answer is an empty optional, which keeps it apart from the 1 of
    // the left button.
    options.barrierDismissible = true;
    auto dismissed = showTwobuttonDialog(shell.tabPage(), QStringLiteral("확인"), QStringLiteral("취소"), question, options);
    shown<TwobuttonDialog>(shell);
    tapBarrier(shell);
    EXPECT_EQ(runTask(std::move(dismissed)), std::nullopt);
    EXPECT_EQ(ran.size(), 2); // no action on a dismissal

    shell.settle();
    EXPECT_EQ(modalCount(shell), 0);
}

TEST(Dialogs, NothingIsShownOnAContextThatIsNotMounted)
{
    UiShell shell;
    RecordingSignIn signIn;
    QWidget loose; // in no navigator
    // The pointer becomes null by itself when the label is deleted, unlike the first context
    // below, which never pointed to anything.
    QPointer<QWidget> deleted = new QLabel(shell.tabPage());
    delete deleted.data();
    const QString question = QStringLiteral("선택한 글을 삭제하시겠습니까?");
    for (const QPointer<QWidget> &context : {QPointer<QWidget>(), deleted, QPointer<QWidget>(&loose)}) {
        auto asked = showTwobuttonDialog(context, QStringLiteral("확인"), QStringLiteral("취소"), question);
        // Ready at once, before any event is processed: without a mounted context there is nothing
        // to wait for.
        EXPECT_TRUE(asked.isReady());
        EXPECT_EQ(runTask(std::move(asked)), std::nullopt);
        runTask(showOnebuttonDialog(context, question));
        runTask(showNobuttonDialog(context, question));
        runTask(showTwobuttonPopup(context, QStringLiteral("일반"), {}, {}, QStringLiteral("비밀")));
        EXPECT_FALSE(runTask(showConnectivityDialog(context, true)));
        // The flag is set so that the answer can only come from the context. Signed out, the
        // report dialog would give -1 anyway; signed in, the login check would give true without
        // needing a context.
        signIn.signedIn = true;
        EXPECT_EQ(runTask(showRadioDialog(context, &signIn)), -1);
        signIn.signedIn = false;
        EXPECT_FALSE(runTask(showLoginCheckDialog(context, &signIn)));
    }
    shell.settle();
    EXPECT_EQ(shell.root->routes().size(), 1);

    // The root navigator goes while the question leaves: no login page, not signed in.
    auto asking = showLoginCheckDialog(shell.tabPage(), &signIn);
    QTest::mouseClick(shown<TwobuttonDialog>(shell)->firstButton(), Qt::LeftButton);
    // Nothing settles between the click and this, so the question is still on its way out and the
    // login page has not been asked for.
    delete shell.root;
    shell.settle();
    EXPECT_FALSE(runTask(std::move(asking)));
    EXPECT_EQ(signIn.loginPages, 0);
}

TEST(Dialogs, NoButtonClosesItselfAfterTwoSecondsAndOnlyItself)
{
    UiShell shell;
    auto task = showNobuttonDialog(shell.tabPage(), QStringLiteral("전송되었습니다."), DialogIcon::greyCheck);
    ASSERT_NE(shown<NobuttonDialog>(shell), nullptr); // 400 ms have passed
    UiShell::saveGrab(&shell.manager, QStringLiteral("dialog_nobutton"));
    // With the 400 ms already gone this adds 1599 and stops at 1999 ms; the next step of 1 ms
    // reaches the two seconds.
    shell.time.advance(2000 - 400 - 1);
    EXPECT_FALSE(task.isReady());
    shell.time.advance(1);
    EXPECT_TRUE(task.isReady());

    // Closed by a tap before its time: nothing further happens when the time comes.
    auto tapped = showNobuttonDialog(shell.tabPage(), QStringLiteral("전송되었습니다."));
    shown<NobuttonDialog>(shell);
    tapBarrier(shell);
    shell.settle(0);
    EXPECT_TRUE(tapped.isReady());
    auto later = showOnebuttonDialog(shell.tabPage(), QStringLiteral("다음 안내"));
    // Runs past the two seconds of the dialog that was tapped away. If its timer closed whatever
    // is on top, this newer dialog would go.
    shell.time.advance(2500);
    EXPECT_FALSE(later.isReady());

    // A dialog opened above it meanwhile stays when it closes itself.
    auto under = showNobuttonDialog(shell.tabPage(), QStringLiteral("아래"));
    shell.settle(100);
    auto over = showOnebuttonDialog(shell.tabPage(), QStringLiteral("위"));
    // The lower dialog is already 100 ms old, so its two seconds end inside this step while the
    // upper one is on top. It has to remove its own route and not the current one.
    shell.time.advance(2000);
    EXPECT_TRUE(under.isReady());
    EXPECT_FALSE(over.isReady());
    EXPECT_NE(qobject_cast<OnebuttonDialog *>(static_cast<toolkit::ModalRoute *>(shell.root->currentRoute())->content()), nullptr);
}

TEST(Dialogs, ActionSheetRunsTheChosenActionAfterClosing)
{
    UiShell shell;
    QStringList ran;
    // The name is captured by copy because the parameter is gone when the action runs; the list is
    // captured by reference and has to outlive the sheet.
    auto action = [&](QString name) -> DialogAction {
        return [&ran, name]() -> QCoro::Task<void> {
            ran.append(name);
            co_return;
        };
    };
    // Mind the argument order: the first label, then both actions, then the second label and the
    // cancel action. The second button is labelled "가리기" and runs "hide", though that action is
    // passed before its label.
    auto task = showTwobuttonPopup(shell.tabPage(), QStringLiteral("신고하기"), action(QStringLiteral("report")), action(QStringLiteral("hide")),
                                   QStringLiteral("가리기"), action(QStringLiteral("cancel")));
    auto *sheet = shown<TwobuttonPopup>(shell);
    ASSERT_NE(sheet, nullptr);
    // QRect's bottom() is the last row inside the rectangle, so a sheet that touches the edge of a
    // 768 px window ends at 767.
    EXPECT_EQ(sheet->geometry().bottom(), 768 - 1); // rises from the bottom edge
    UiShell::saveGrab(&shell.manager, QStringLiteral("dialog_twobutton_popup"));
    QTest::mouseClick(sheet->secondButton(), Qt::LeftButton);
    shell.settle(0);
    EXPECT_TRUE(task.isReady());
    EXPECT_EQ(ran, QStringList{"hide"});

    auto cancelled = showTwobuttonPopup(shell.tabPage(), QStringLiteral("일반"), action(QStringLiteral("normal")), action(QStringLiteral("secret")),
                                        QStringLiteral("비밀"), action(QStringLiteral("cancel")));
    QTest::mouseClick(shown<TwobuttonPopup>(shell)->cancelButton(), Qt::LeftButton);
    shell.settle(0);
    EXPECT_TRUE(cancelled.isReady());
    EXPECT_EQ(ran, (QStringList{"hide", "cancel"}));

    // No cancel action is passed this time, so the unchanged count says only that neither of the
    // two choices ran.
    auto dismissed = showTwobuttonPopup(shell.tabPage(), QStringLiteral("일반"), action(QStringLiteral("normal")), action(QStringLiteral("secret")),
                                        QStringLiteral("비밀"));
    shown<TwobuttonPopup>(shell);
    tapBarrier(shell);
    shell.settle(0);
    EXPECT_TRUE(dismissed.isReady());
    EXPECT_EQ(ran.size(), 2);
}

TEST(Dialogs, LoginCheckAsksThenOpensTheLoginPageOnTheRootNavigator)
{
    UiShell shell;
    RecordingSignIn signIn;
    signIn.signedIn = true;
    auto already = showLoginCheckDialog(shell.tabPage(), &signIn);
    // Someone signed in gets the answer without a question: the task is ready at once and the
    // stack still holds the page alone.
    EXPECT_TRUE(already.isReady());
    EXPECT_TRUE(runTask(std::move(already)));
    EXPECT_EQ(shell.root->routes().size(), 1);

    signIn.signedIn = false;
    auto declined = showLoginCheckDialog(shell.tabPage(), &signIn);
    auto *question = shown<TwobuttonDialog>(shell);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->findChild<QLabel *>()->text(), QStringLiteral("로그인이 필요합니다.\n로그인하시겠습니까?"));
    QTest::mouseClick(question->secondButton(), Qt::LeftButton);
    shell.settle();
    EXPECT_FALSE(runTask(std::move(declined)));
    EXPECT_EQ(signIn.loginPages, 0);

    auto failed = showLoginCheckDialog(shell.tabPage(), &signIn);
    QTest::mouseClick(shown<TwobuttonDialog>(shell)->firstButton(), Qt::LeftButton);
    // The login page is asked for exactly 300 ms after the click: at 299 the count is still 0.
    shell.time.advance(299);
    EXPECT_EQ(signIn.loginPages, 0); // the question leaves first
    shell.time.advance(1);
    EXPECT_EQ(signIn.loginPages, 1);
    // The popped map is the login page's result. "ERR" gives false and signIn() is not called, so
    // the service stays signed out and the next check asks again.
    shell.root->pop(QVariantMap{{QStringLiteral("Result"), QStringLiteral("ERR")}});
    EXPECT_FALSE(runTask(std::move(failed)));
    EXPECT_TRUE(signIn.signIns.isEmpty());

    auto accepted = showLoginCheckDialog(shell.tabPage(), &signIn);
    QTest::mouseClick(shown<TwobuttonDialog>(shell)->firstButton(), Qt::LeftButton);
    shell.settle();
    // The counter runs on from the failed attempt, so the second page makes it 2.
    ASSERT_EQ(signIn.loginPages, 2);
    shell.root->pop(QVariantMap{{QStringLiteral("Result"), QStringLiteral("SUC")}});
    EXPECT_TRUE(runTask(std::move(accepted)));
    EXPECT_EQ(signIn.signIns.size(), 1);
}

// The window (its root navigator) goes while the login question is open, while it leaves or
// while the login page is open: the question ends "not signed in" without asking the sign-in
// service again, which may have gone with the window.
TEST(Dialogs, LoginCheckLeavesTheSignInServiceAloneOnceTheWindowIsGone)
{
    enum class Stage {
        question,
        leaving,
        loginPage
    };
    const std::pair<Stage, const char *> stages[] = {
        {Stage::question, "question open"}, {Stage::leaving, "question leaving"}, {Stage::loginPage, "login page open"}};
    for (const auto &[stage, name] : stages) {
        SCOPED_TRACE(name);
        UiShell shell;
        RecordingSignIn signIn;
        auto asking = showLoginCheckDialog(shell.tabPage(), &signIn);
        auto *question = shown<TwobuttonDialog>(shell);
        ASSERT_NE(question, nullptr);
        // The stages differ in how far they get before the root goes: no click leaves the question
        // open, a click without settling catches it leaving, and a click followed by settling has
        // the login page up.
        if (stage != Stage::question)
            QTest::mouseClick(question->firstButton(), Qt::LeftButton);
        if (stage == Stage::loginPage) {
            shell.settle();
            ASSERT_EQ(signIn.loginPages, 1);
        }
        // Taken here and not assumed to be 0, because the check itself asks the service before it
        // shows the question. Only calls made after the root is deleted count against the test.
        const int callsBefore = signIn.calls;
        delete shell.root;
        shell.settle();
        EXPECT_FALSE(runTask(std::move(asking)));
        EXPECT_EQ(signIn.calls, callsBefore);
        EXPECT_TRUE(signIn.signIns.isEmpty());
    }
}

TEST(Dialogs, ReportReasonIsOneTwoOrThreeAndMinusOneOtherwise)
{
    UiShell shell;
    RecordingSignIn signIn;
    auto signedOut = showRadioDialog(shell.tabPage(), &signIn);
    // The answer does not wait for the notice: the task is already done while the notice still has
    // to be found and closed.
    EXPECT_TRUE(signedOut.isReady());
    EXPECT_EQ(runTask(std::move(signedOut)), -1);
    auto *notice = shown<OnebuttonDialog>(shell);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->findChild<QLabel *>()->text(), QStringLiteral("로그인이 필요한 기능입니다."));
    QTest::mouseClick(notice->button(), Qt::LeftButton);

    signIn.signedIn = true;
    auto untouched = showRadioDialog(shell.tabPage(), &signIn);
    auto *dialog = shown<RadioDialog>(shell);
    ASSERT_NE(dialog, nullptr);
    // The first row is selected from the start, which is why sending without a choice gives 1 and
    // not -1.
    EXPECT_TRUE(dialog->rows().at(0)->isSelected());
    UiShell::saveGrab(&shell.manager, QStringLiteral("dialog_radio"));
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(untouched)), 1);

    auto chosen = showRadioDialog(shell.tabPage(), &signIn);
    dialog = shown<RadioDialog>(shell);
    QTest::mouseClick(dialog->rows().at(2), Qt::LeftButton);
    QTest::mouseClick(dialog->rows().at(2), Qt::LeftButton); // the selected row: nothing
    // Reasons count from 1 and rows from 0, so row 2 is reason 3. Choosing it also clears row 0,
    // as only one reason can be sent.
    EXPECT_EQ(dialog->selected(), 3);
    EXPECT_FALSE(dialog->rows().at(0)->isSelected());
    UiShell::saveGrab(&shell.manager, QStringLiteral("dialog_radio_third"));
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(chosen)), 3);

    auto closed = showRadioDialog(shell.tabPage(), &signIn);
    dialog = shown<RadioDialog>(shell);
    EXPECT_EQ(dialog->selected(), 1); // every opening starts at the first reason
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(closed)), -1);

    auto dismissed = showRadioDialog(shell.tabPage(), &signIn);
    shown<RadioDialog>(shell);
    tapBarrier(shell);
    // The same -1 as for the close button and for someone signed out, so a caller cannot tell
    // these apart.
    EXPECT_EQ(runTask(std::move(dismissed)), -1);
}

} // namespace
