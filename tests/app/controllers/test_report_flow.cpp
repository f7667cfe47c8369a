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
        auto result = std::make_shared<std::optional<bool>>();
        ReportFlow::Content content;
        content.kind = ReplyService::ReportKind::toDjText;
        content.ch = 1;
        content.pid = 2005;
        content.problemText = QStringLiteral("문제의 글");
        content.authorUserNo = author;
        content.authorDispName = QStringLiteral("청취자%1").arg(author);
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
    EXPECT_TRUE(server.requestsTo(kWriteNotify).isEmpty());

    auto taken = report();
    chooseReason(true);
    ASSERT_TRUE(waitForDialog(QStringLiteral("신고하였습니다.")));
    ASSERT_TRUE(waitFor([&] { return taken->has_value(); }));
    EXPECT_TRUE(**taken);
    const QList<fakes::RecordedRequest> sent = server.requestsTo(kWriteNotify);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(param(sent[0], QStringLiteral("codeWhy")), QStringLiteral("1"));
    EXPECT_EQ(param(sent[0], QStringLiteral("suspectUserNo")), QStringLiteral("2005"));
    EXPECT_EQ(param(sent[0], QStringLiteral("pid")), QStringLiteral("2005"));
    EXPECT_TRUE(waitFor([this] { return myData.checkBlockedUser(2005); }));
    tapDialogButton(QStringLiteral("확인"));

    server.route(kWriteNotify, FakeReply::json(resultBody(QStringLiteral("ERR"))));
    auto refused = report(2006);
    chooseReason(true);
    ASSERT_TRUE(waitFor([&] { return refused->has_value(); }));
    EXPECT_FALSE(**refused);
    settle(500);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(myData.checkBlockedUser(2006));
}

} // namespace
