/*
 * Runs ReportFlow through its real dialogs against a fake server and checks three things together:
 * what is sent, what the listener is told, and whether the author ends up blocked in myData.
 * report() starts a flow without waiting for it, chooseReason() then sends or closes the reason
 * dialog, and the test polls the shared result until the flow has finished. The outcomes covered
 * are a closed dialog, a report taken, a refusal, and a report left without an answer, which
 * changes how the next report of the same content begins.
 */
#include "app/controllers/report_flow.h"
#include "app/services/reply_service.h"
#include "app/widgets/dialogs/dialog_radio.h"
#include "tests/app/widgets/chat_fixture.h"
#include "toolkit/fire_and_forget.h"

using namespace chat_testing;
using fakes::FakeReply;

namespace {

class ReportFlowTest : public ChatTest
{
protected:
    void SetUp() override
    {
        ChatTest::SetUp();
        anchor = show<QWidget>([] { return new QWidget; });
    }

    // Starts the report of a to-DJ text by listener author; the answer lands in the result.
    std::shared_ptr<std::optional<bool>> report(int author = 2005)
    {
        // Empty until the flow ends, then its answer. Shared ownership lets the running coroutine
        // write to it even if the test has already let go of it.
        auto result = std::make_shared<std::optional<bool>>();
        ReportFlow::Content content;
        content.kind = ReplyService::ReportKind::toDjText;
        content.ch = 1;
        content.pid = 2005;
        content.problemText = QStringLiteral("문제의 글");
        content.authorUserNo = author;
        content.authorDispName = QStringLiteral("청취자%1").arg(author);
        // The lambda captures nothing and takes all it needs as parameters, because parameters are
        // kept in the coroutine's frame while captures would vanish with the temporary lambda at
        // the first suspension.
        toolkit::fireAndForget(
            [](ReportFlow *reporter, QPointer<QWidget> page, SignInService *members, MyDataManager *data, ReportFlow::Content c,
               std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<void> {
                auto reporting = reporter->run(page, members, data, c);
                const bool reported = co_await std::move(reporting);
                *out = reported;
            }(&reports, anchor, &account, &myData, content, result),
            QStringLiteral("test"));
        return result;
    }
    // Clicks send or close without touching any reason, so a sent report carries the dialog's
    // initial choice.
    void chooseReason(bool send)
    {
        ASSERT_TRUE(waitFor([this] { return dialog<RadioDialog>() != nullptr; }));
        settle(200);
        QTest::mouseClick(send ? dialog<RadioDialog>()->sendButton() : dialog<RadioDialog>()->closeButton(), Qt::LeftButton);
        settle();
    }

    QWidget *anchor = nullptr;
    ReportFlow reports{dialogs};
};

TEST_F(ReportFlowTest, AReportNeedsAReasonAndHidesTheAuthorOnlyOnSuc)
{
    server.route(kWriteNotify, FakeReply::json(resultBody(QStringLiteral("SUC"))));
    auto closed = report();
    chooseReason(false);
    ASSERT_TRUE(waitFor([&] { return closed->has_value(); }));
    EXPECT_FALSE(**closed);
    // Closing the reason dialog ends the flow with false before any request is made.
    EXPECT_TRUE(server.requestsTo(kWriteNotify).isEmpty());

    auto taken = report();
    chooseReason(true);
    ASSERT_TRUE(waitForDialog(QStringLiteral("신고하였습니다.")));
    ASSERT_TRUE(waitFor([&] { return taken->has_value(); }));
    EXPECT_TRUE(**taken);
    const QList<fakes::RecordedRequest> sent = server.requestsTo(kWriteNotify);
    ASSERT_EQ(sent.size(), 1);
    // The reason already selected when the dialog opens, as chooseReason() picks none.
    EXPECT_EQ(param(sent[0], QStringLiteral("codeWhy")), QStringLiteral("1"));
    EXPECT_EQ(param(sent[0], QStringLiteral("suspectUserNo")), QStringLiteral("2005"));
    EXPECT_EQ(param(sent[0], QStringLiteral("pid")), QStringLiteral("2005"));
    EXPECT_TRUE(waitFor([this] { return myData.checkBlockedUser(2005); }));
    tapDialogButton(QStringLiteral("확인"));

    // A refusal tells the server's reason and hides nobody.
    settle(3000);
    server.route(kWriteNotify, FakeReply::json(resultBody(QStringLiteral("ERR"))));
    // A different author from the one just blocked, so the check at the end shows that the refusal
    // itself blocks nobody.
    auto refused = report(2006);
    chooseReason(true);
    ASSERT_TRUE(waitFor([&] { return refused->has_value(); }));
    EXPECT_FALSE(**refused);
    EXPECT_TRUE(waitForDialog(ReportFlow::kFailed + QStringLiteral("\n사유: ERR")));
    EXPECT_FALSE(myData.checkBlockedUser(2006));
}

// Nothing reads a report back. Whether the server took it and answered late, or closed the
// connection without taking it, the listener hears that it is not sure, and the author is
// hidden as asked; a report of the same content afterwards asks first, and declining sends
// nothing.
TEST_F(ReportFlowTest, AReportWithoutAnAnswerIsToldUnsureAndAskedBeforeItGoesAgain)
{
    struct Case
    {
        const char *name;
        FakeReply reply;
        int author;
    };
    // The authors differ because both cases share one ReportFlow: with the same pid and text, a
    // repeated author would make the second case's first report look like a repeat.
    const Case cases[] = {
        {"taken, answered late", FakeReply::json(resultBody(QStringLiteral("SUC"))).delayed(8000), 2101},
        {"connection closed, not taken", FakeReply::closeWithoutAnswer(), 2102},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.route(kWriteNotify, c.reply);
        // Requests pile up on the server across the cases, so each case compares with its own
        // starting count.
        const qsizetype sent = server.requestsTo(kWriteNotify).size();
        auto first = report(c.author);
        chooseReason(true);
        ASSERT_TRUE(waitFor([&] { return server.requestsTo(kWriteNotify).size() > sent; }));
        // Only the late answer has to be waited out; a closed connection fails by itself. The
        // answer is delayed by 8000, so it is still outstanding after 5100.
        if (c.reply.kind == FakeReply::Kind::Respond)
            settle(5100); // past the wait of an answer that comes late
        ASSERT_TRUE(waitForDialog(ReportFlow::kUnsure)) << dialogText().toStdString();
        EXPECT_FALSE(dialogText().contains(QStringLiteral("APIErrorType")));
        ASSERT_TRUE(waitFor([&] { return first->has_value(); }));
        // The flow answers true although no answer confirmed the report: unsure is treated as
        // reported, and the author is blocked.
        EXPECT_TRUE(**first);
        EXPECT_TRUE(myData.checkBlockedUser(c.author));
        // For the late case, 5100 and 3000 together pass the delay of 8000, so the late answer is
        // due before the second report starts.
        settle(3000);

        const qsizetype before = server.requestsTo(kWriteNotify).size();
        auto again = report(c.author);
        chooseReason(true);
        // The question comes after a reason has been chosen and sent, and before any request;
        // cancelling it yields false and leaves the count as it was.
        ASSERT_TRUE(waitForDialog(ReportFlow::kAskAgain)) << dialogText().toStdString();
        ASSERT_TRUE(tapDialogButton(QStringLiteral("취소")));
        ASSERT_TRUE(waitFor([&] { return again->has_value(); }));
        EXPECT_FALSE(**again);
        EXPECT_EQ(server.requestsTo(kWriteNotify).size(), before);
    }
}

} // namespace
