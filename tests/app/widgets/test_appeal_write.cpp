/*
 * Drives the appeal sheet from its opening to the request it sends, against a fake server and with
 * the dialogs read back as text. open starts the sheet as a coroutine and submit fills in the text
 * and presses send; the shared flag closed turns true when the awaited call returns. The tests
 * cover what is sent, what keeps the sheet open with its text, and what happens when no answer
 * arrives in time. Each open replaces closed, so the flag speaks for the latest sheet.
 */
#include "app/controllers/panel_appeal_write_controller.h"
#include "app/managers/manager_auth_sign_in.h"
#include "app/services/write_read_back.h"
#include "app/widgets/dialogs/appeal_write_dialog.h"
#include "app/widgets/dialogs/appeal_write_dialog_p.h"
#include "tests/app/widgets/chat_fixture.h"
#include "toolkit/fire_and_forget.h"

#include <QPlainTextEdit>

using namespace chat_testing;
using fakes::FakeReply;

namespace {

class AppealTest : public ChatTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first; then success becomes the default answer, which a test
        // replaces by routing kWriteAppeal again before it opens the sheet.
        ChatTest::SetUp();
        server.route(kWriteAppeal, FakeReply::json(resultBody(QStringLiteral("SUC"))));
        anchor = show<QWidget>([] { return new QWidget; });
    }

    // Opens the sheet for channel 1 and programme 3003; closed says when it has closed.
    AppealWriteDialog *open()
    {
        // A fresh flag for each sheet; the coroutine shares ownership, so it can still write to
        // its own flag after closed is replaced.
        closed = std::make_shared<bool>(false);
        // What the coroutine needs is passed as parameters, which are copied into its frame.
        // Captures would live in the temporary lambda and be gone when the coroutine resumes after
        // its first suspension.
        toolkit::fireAndForget(
            [](QPointer<QWidget> page, SignInService *members, DialogPresenter *presenter, std::shared_ptr<bool> done) -> QCoro::Task<void> {
                co_await showAppealWriteDialog(page, 1, 3003, members, *presenter);
                *done = true;
            }(anchor, &account, &dialogs, closed),
            QStringLiteral("test"));
        settle();
        return dialog<AppealWriteDialog>();
    }
    void submit(AppealWriteDialog *sheet, const QString &text)
    {
        sheet->form()->controller().textController()->setPlainText(text);
        QTest::mouseClick(sheet->form()->sendButton(), Qt::LeftButton);
    }

    QWidget *anchor = nullptr;
    std::shared_ptr<bool> closed;
};

TEST_F(AppealTest, TheSheetSendsTheTextForTheGivenProgrammeAndClosesAfterItsMessage)
{
    AppealWriteDialog *sheet = open();
    ASSERT_NE(sheet, nullptr);
    // Nine tenths of 768 is 691.2, cut to 691.
    EXPECT_EQ(sheet->height(), int(768 * 0.9));
    // Blanks are not empty: they are sent as typed.
    submit(sheet, QStringLiteral("   "));
    ASSERT_TRUE(waitForDialog(QStringLiteral("작성이 완료되었습니다.")));
    const QList<fakes::RecordedRequest> sent = server.requestsTo(kWriteAppeal);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(param(sent[0], QStringLiteral("objectionText")), QStringLiteral("   "));
    EXPECT_EQ(param(sent[0], QStringLiteral("ch")), QStringLiteral("1"));
    EXPECT_EQ(param(sent[0], QStringLiteral("pid")), QStringLiteral("3003"));
    EXPECT_EQ(param(sent[0], QStringLiteral("userNo")), QString::number(kMe));
    // The sheet waits until the message has closed by itself.
    settle(1000);
    EXPECT_FALSE(*closed);
    // Three seconds in all: the message is still up after one and gone by the third, and the sheet
    // with it.
    settle(2000);
    EXPECT_TRUE(*closed);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(AppealTest, AQuickSecondPressOfSendSendsTheAppealOnce)
{
    // The 200 ms delay keeps the first request unanswered while the second click arrives.
    server.route(kWriteAppeal, FakeReply::json(resultBody(QStringLiteral("SUC"))).delayed(200));
    AppealWriteDialog *sheet = open();
    ASSERT_NE(sheet, nullptr);
    submit(sheet, QStringLiteral("한 번만"));
    QTest::mouseClick(sheet->form()->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("작성이 완료되었습니다.")));
    settle(3000);
    EXPECT_EQ(server.requestsTo(kWriteAppeal).size(), 1);
}

TEST_F(AppealTest, NothingIsSentSignedOutOrEmptyAndARefusalKeepsTheText)
{
    struct Case
    {
        const char *name;
        bool signedIn;
        QString text;
        FakeReply reply;
        QString message;
        bool sends;
    };
    // The first two cases route a success answer, so their messages can only come from checks made
    // before sending; the refused case carries the server's result code into the message.
    const Case cases[] = {
        {"signed out", false, QStringLiteral("풀어 주세요"), FakeReply::json(resultBody(QStringLiteral("SUC"))),
         QStringLiteral("로그인이 필요합니다."), false},
        {"empty", true, QString(), FakeReply::json(resultBody(QStringLiteral("SUC"))), QStringLiteral("내용을 입력해 주십시오."),
         false},
        {"refused", true, QStringLiteral("풀어 주세요"), FakeReply::json(resultBody(QStringLiteral("ERR"))),
         QStringLiteral("작성에 실패하였습니다. 잠시 후 다시 시도해 주십시오.\n사유: ERR"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        signIn(c.signedIn);
        server.route(kWriteAppeal, c.reply);
        server.clearRequests();
        AppealWriteDialog *sheet = open();
        ASSERT_NE(sheet, nullptr);
        submit(sheet, c.text);
        ASSERT_TRUE(waitForDialog(c.message)) << dialogText().toStdString();
        EXPECT_EQ(server.requestsTo(kWriteAppeal).size(), c.sends ? 1 : 0);
        // The sign-in message has a cancel button to press; the other two get no press and are
        // given the time below to go.
        if (!c.signedIn) {
            ASSERT_TRUE(tapDialogButton(QStringLiteral("취소")));
        }
        settle(2500);
        // The sheet stays with the text.
        ASSERT_EQ(dialog<AppealWriteDialog>(), sheet);
        EXPECT_EQ(sheet->form()->field()->toPlainText(), c.text);
        EXPECT_FALSE(*closed);
        QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
        settle();
        EXPECT_TRUE(*closed);
    }
}

// Nothing reads an appeal back. Whether the server took it and answered after the wait, or
// closed the connection without taking it, the sheet stays with the text and the listener hears
// that it is not sure (a message with "확인", as every "not sure"); the next press asks before it sends again, and declining sends nothing.
TEST_F(AppealTest, AnAppealWithoutAnAnswerIsToldUnsureAndAskedBeforeItGoesAgain)
{
    const std::pair<const char *, FakeReply> cases[] = {
        {"taken, answered late", FakeReply::json(resultBody(QStringLiteral("SUC"))).delayed(8000)},
        {"connection closed, not taken", FakeReply::closeWithoutAnswer()},
    };
    for (const auto &[name, reply] : cases) {
        SCOPED_TRACE(name);
        // Reset for each case, so that an unsure write left by the case before cannot make this
        // first press ask.
        WriteReadBack::resetForTesting();
        server.route(kWriteAppeal, reply);
        AppealWriteDialog *sheet = open();
        ASSERT_NE(sheet, nullptr);
        // Requests are not cleared here, so the case compares with the count before its own press.
        const qsizetype sent = server.requestsTo(kWriteAppeal).size();
        submit(sheet, QStringLiteral("풀어 주세요"));
        ASSERT_TRUE(waitFor([&] { return server.requestsTo(kWriteAppeal).size() > sent; }));
        // The late answer is due after 8000 ms, so 5100 ms passes the wait while it is still out.
        // A closed connection fails without waiting.
        if (reply.kind == FakeReply::Kind::Respond)
            settle(5100); // past the wait
        ASSERT_TRUE(waitForDialog(PanelAppealWriteController::kUnsure)) << dialogText().toStdString();
        EXPECT_FALSE(dialogText().contains(QStringLiteral("APIErrorType")));
        // Told as every "not sure" is: it stays until the listener closes it.
        settle(2500);
        EXPECT_TRUE(dialogText().contains(PanelAppealWriteController::kUnsure));
        ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
        ASSERT_EQ(dialog<AppealWriteDialog>(), sheet);
        EXPECT_EQ(sheet->form()->field()->toPlainText(), QStringLiteral("풀어 주세요"));

        // Taken before the second press, so that declining the question must leave the count as it
        // is.
        const qsizetype before = server.requestsTo(kWriteAppeal).size();
        QTest::mouseClick(sheet->form()->sendButton(), Qt::LeftButton);
        ASSERT_TRUE(waitForDialog(PanelAppealWriteController::kAskAgain)) << dialogText().toStdString();
        ASSERT_TRUE(tapDialogButton(QStringLiteral("취소")));
        settle();
        EXPECT_EQ(server.requestsTo(kWriteAppeal).size(), before);
        EXPECT_FALSE(*closed);
        QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
        settle();
    }
}

TEST_F(AppealTest, TheFieldTakesAtMost600Characters)
{
    AppealWriteDialog *sheet = open();
    ASSERT_NE(sheet, nullptr);
    // 650 letters go in at once and 600 stay; the counter must show the cut length.
    sheet->form()->field()->setPlainText(QString(650, QLatin1Char('a')));
    EXPECT_EQ(sheet->form()->field()->toPlainText().size(), 600);
    EXPECT_TRUE(sheet->findChild<QLabel *>(QStringLiteral("appealCounter"))->text() == QStringLiteral("600/600"));
}

} // namespace
