#include "app/services/write_read_back.h"
#include "app/widgets/kit/counted_line_edit.h"
#include "app/widgets/kit/counted_text_edit.h"
#include "app/widgets/my/my_text_reply_dialog.h"
#include "app/widgets/replies/reply_row.h"
#include "tests/app/widgets/my/my_fixture.h"
#include "tests/app/widgets/replies/reply_fixture.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/others_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>

#include <memory>

using namespace reply_testing;
using fakes::FakeReply;

namespace {

const QString kReplies = QStringLiteral("/50/07/GetInfo_ToDJ_Reply.asp");
const QString kWriteReply = QStringLiteral("/50/07/Write_ToDJ_Reply.asp");
const QString kDelReply = QStringLiteral("/50/07/Del_ToDJ_Reply.asp");
using my_testing::kDelText;
using my_testing::kWriteText;
constexpr int kText = 90120;
const QString kOwnTexts = QStringLiteral("/50/08/GetInfo_MyText.asp");
constexpr qsizetype kRepliesServed = 2;

ModelMyText textWithReplies(int cntReply = 2)
{
    ModelMyText text;
    text.textID = kText;
    text.textType = 3;
    text.station = 1;
    text.ch = 2;
    text.progID = 1008;
    text.progName = QStringLiteral("점심 한 곡 어때요");
    text.regDate = QStringLiteral("2026-12-14 12:05:00");
    text.title = QStringLiteral("오늘의 사연");
    text.content = QStringLiteral("점심시간에 듣는 노래가 좋아요");
    text.reqSong = QStringLiteral("");
    text.cntReply = cntReply;
    text.userID = QStringLiteral("demo");
    text.dispName = QStringLiteral("데모청취자");
    return text;
}

FakeReply result(const char *text)
{
    return FakeReply::json(resultBody(QString::fromLatin1(text)));
}

class MyTextDialogTest : public ReplyTest
{
public:
    void SetUp() override
    {
        ReplyTest::SetUp();
        // One own reply among another listener's (kRepliesServed).
        server.route(kReplies, FakeReply::json(listBody(QStringLiteral("ToDJ_Reply"), {replyJson(1, 2001), replyJson(2, kMe)})));
        server.route(kWriteReply, result("SUC"));
        server.route(kDelReply, result("SUC"));
        server.route(kDelText, result("SUC"));
        server.route(kWriteText, result("SUC"));
    }

    // Opens the sheet of text and, unless told not to, waits for its replies to show: they
    // come in after the sheet, on the server's time.
    void open(const ModelMyText &text = textWithReplies(), bool waitForReplies = true)
    {
        // A sheet closed before may still be sliding out; the next one is told apart only
        // once it has gone.
        ASSERT_TRUE(waitFor([this] { return sheet() == nullptr; }));
        host = show<QWidget>([] { return new QWidget; });
        closed = false;
        toolkit::fireAndForgetCall(
            [this, alive = m_alive](ModelMyText shown) -> QCoro::Task<void> {
                MyTextOutcome answered = co_await showMyTextReplyDialog(host, shown, &login);
                // A dialog a test left open closes when its window goes, after the test.
                if (!*alive)
                    co_return;
                outcome = std::move(answered);
                closed = true;
            },
            QStringLiteral("test"), text);
        ASSERT_TRUE(waitFor([this] { return sheet() != nullptr; }));
        settle();
        idle();
        if (waitForReplies && text.cntReply > 0) {
            ASSERT_TRUE(waitFor([this] { return sheet()->replyRows().size() == kRepliesServed; }));
        }
    }
    MyTextReplyDialog *sheet() const
    {
        return my_testing::shownTextDialog(window.get());
    }
    void idle()
    {
        waitFor([this] { return !sheet() || !sheet()->isBusy(); });
        settle();
    }
    void tap(QPushButton *button)
    {
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    void sendReply(const QString &text)
    {
        sheet()->replyField()->setText(text);
        tap(sheet()->sendButton());
    }

    ~MyTextDialogTest() override { *m_alive = false; }

    QWidget *host = nullptr;
    MyTextOutcome outcome;
    bool closed = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace

// Replies are asked only when the text has some; "삭제" only on the listener's own; the
// author line reads the noon time as afternoon.
TEST_F(MyTextDialogTest, RepliesAskedOnlyWhenCountedAndOwnOnesDeletable)
{
    open(textWithReplies(0));
    EXPECT_TRUE(server.requestsTo(kReplies).isEmpty());
    EXPECT_TRUE(sheet()->replyRows().isEmpty());
    bool noonShown = false;
    for (const QLabel *label : sheet()->findChildren<QLabel *>())
        noonShown = noonShown || label->text() == QStringLiteral("2026-12-14 오후 12:05");
    EXPECT_TRUE(noonShown);
    tap(sheet()->closeButton());
    ASSERT_TRUE(waitFor([this] { return closed; }));
    EXPECT_FALSE(outcome.deleted);
    EXPECT_FALSE(outcome.edited);

    open();
    ASSERT_EQ(server.requestsTo(kReplies).size(), 1);
    EXPECT_EQ(param(server.requestsTo(kReplies).first(), QStringLiteral("textID")), QString::number(kText));
    const QList<ReplyRow *> rows = sheet()->replyRows();
    EXPECT_EQ(rows.at(0)->deleteButton(), nullptr);
    EXPECT_NE(rows.at(1)->deleteButton(), nullptr);
    EXPECT_EQ(sheet()->replyCount()->text(), QStringLiteral("2"));
    bool nicknameShown = false;
    for (const QLabel *label : rows.at(0)->findChildren<QLabel *>())
        nicknameShown = nicknameShown || label->text() == toolkit::others_text::isolated(QStringLiteral("닉네임 : 청취자2001"));
    EXPECT_TRUE(nicknameShown);
}

// The title never passes 18 characters (the count stays at 18) and shows its count only
// while editing.
TEST_F(MyTextDialogTest, TheTitleStopsAtEighteen)
{
    open();
    EXPECT_TRUE(sheet()->titleField()->isReadOnly());
    EXPECT_FALSE(sheet()->titleCounter()->isVisible());
    tap(sheet()->modifyButton());
    EXPECT_TRUE(sheet()->isEditing());
    EXPECT_TRUE(sheet()->titleCounter()->isVisible());
    EXPECT_FALSE(sheet()->modifyButton()->isVisible());
    EXPECT_TRUE(sheet()->saveButton()->isVisible());
    const QString eighteen = QStringLiteral("가나다라마바사아자차카타파하가나다라");
    sheet()->titleField()->setText(eighteen);
    EXPECT_EQ(sheet()->titleCounter()->text(), QStringLiteral("18/18"));
    sheet()->titleField()->setFocus();
    sheet()->titleField()->end(false);
    QTest::keyClicks(sheet()->titleField(), QStringLiteral("X"));
    EXPECT_EQ(sheet()->titleField()->text(), eighteen);
    EXPECT_EQ(sheet()->titleCounter()->text(), QStringLiteral("18/18"));
}

// "취소" keeps editing; a refusal keeps editing with the texts and says why; a saved edit shows
// read-only, is the outcome, and a second edit sends the saved title.
TEST_F(MyTextDialogTest, ModifyingTheText)
{
    open();
    tap(sheet()->modifyButton());
    sheet()->titleField()->setText(QStringLiteral("고친 제목"));
    sheet()->bodyField()->setPlainText(QStringLiteral("고친 내용"));

    tap(sheet()->saveButton());
    ASSERT_TRUE(waitForDialog(QStringLiteral("수정하시겠습니까?")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("취소")));
    EXPECT_TRUE(server.requestsTo(kWriteText).isEmpty());
    EXPECT_TRUE(sheet()->isEditing());

    server.route(kWriteText, result("ERR"));
    tap(sheet()->saveButton());
    ASSERT_TRUE(waitForDialog(QStringLiteral("수정하시겠습니까?")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    ASSERT_TRUE(waitForDialog(MyTextReplyDialog::kWriteFailed + QStringLiteral("\n사유: ERR")));
    EXPECT_TRUE(sheet()->isEditing());
    EXPECT_EQ(sheet()->titleField()->text(), QStringLiteral("고친 제목"));
    EXPECT_EQ(sheet()->bodyField()->toPlainText(), QStringLiteral("고친 내용"));
    settle(2500);

    // A body that cannot be read: the member's texts are read back, twice, and do not hold the
    // rewrite: the failure, with no reason line since the server gave none; the same, and the
    // sheet takes the next tap.
    server.route(QStringLiteral("/50/08/GetInfo_MyText.asp"),
                 FakeReply::json(QJsonDocument(QJsonObject{{QStringLiteral("My_Text"), QJsonArray{textWithReplies().toJson()}}}).toJson()));
    server.route(kWriteText, FakeReply::json(R"({"result": 5})"));
    tap(sheet()->saveButton());
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    ASSERT_TRUE(waitFor([this] { return server.requestsTo(QStringLiteral("/50/08/GetInfo_MyText.asp")).size() == 1; }));
    lookAgain();
    ASSERT_TRUE(waitForDialog(MyTextReplyDialog::kWriteFailed));
    EXPECT_FALSE(dialogText().contains(QStringLiteral("사유"))) << dialogText().toStdString();
    EXPECT_TRUE(sheet()->isEditing());
    settle(2500);
    idle();
    EXPECT_FALSE(sheet()->isBusy());

    server.route(kWriteText, result("SUC"));
    server.clearRequests();
    tap(sheet()->saveButton());
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    idle();
    ASSERT_EQ(server.requestsTo(kWriteText).size(), 1);
    const fakes::RecordedRequest written = server.requestsTo(kWriteText).first();
    const std::pair<const char *, QString> sent[] = {
        // clang-format off
        {"textID", QString::number(kText)}, {"title", QStringLiteral("고친 제목")}, {"comment", QStringLiteral("고친 내용")},
        {"textType", QStringLiteral("3")}, {"pid", QStringLiteral("1008")}, {"ch", QStringLiteral("2")},
        {"station", QStringLiteral("1")}, {"userNo", QString::number(kMe)}};
    // clang-format on
    for (const auto &[name, value] : sent)
        EXPECT_EQ(param(written, QString::fromLatin1(name)), value) << name;
    EXPECT_FALSE(sheet()->isEditing());
    EXPECT_TRUE(sheet()->titleField()->isReadOnly());

    tap(sheet()->modifyButton());
    sheet()->bodyField()->setPlainText(QStringLiteral("두 번째"));
    tap(sheet()->saveButton());
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    idle();
    EXPECT_EQ(param(server.requestsTo(kWriteText).last(), QStringLiteral("title")), QStringLiteral("고친 제목"));

    // Typed on while the rewrite goes: what was saved is the text, and the edit stays open with
    // what was typed.
    server.route(kWriteText, result("SUC").delayed(2000)); // still on its way in a slow build
    tap(sheet()->modifyButton());
    sheet()->bodyField()->setPlainText(QStringLiteral("세 번째"));
    tap(sheet()->saveButton());
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    ASSERT_TRUE(sheet()->isBusy());
    sheet()->bodyField()->moveCursor(QTextCursor::End);
    QTest::keyClicks(sheet()->bodyField(), QStringLiteral(" more"));
    idle();
    EXPECT_TRUE(sheet()->isEditing());
    EXPECT_EQ(sheet()->bodyField()->toPlainText(), QStringLiteral("세 번째 more"));
    tap(sheet()->closeButton());
    ASSERT_TRUE(waitFor([this] { return closed; }));
    ASSERT_TRUE(outcome.edited.has_value());
    EXPECT_EQ(outcome.edited->title, QStringLiteral("고친 제목"));
    EXPECT_EQ(outcome.edited->content, QStringLiteral("세 번째"));
    EXPECT_FALSE(outcome.deleted);
}

// Deleting: "취소" sends nothing; a refusal says so and keeps the sheet; "SUC" closes it with
// the text deleted.
TEST_F(MyTextDialogTest, DeletingTheText)
{
    open();
    tap(sheet()->deleteButton());
    ASSERT_TRUE(waitForDialog(QStringLiteral("게시글을 삭제하시겠습니까?")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("취소")));
    EXPECT_TRUE(server.requestsTo(kDelText).isEmpty());

    server.route(kDelText, result("ERR"));
    tap(sheet()->deleteButton());
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    ASSERT_TRUE(waitForDialog(MyTextReplyDialog::kTextDeleteFailed + QStringLiteral("\n사유: ERR")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    ASSERT_NE(sheet(), nullptr);

    // A body that cannot be read, or none, leaves the outcome to the member's texts read back:
    // still there (twice, two seconds apart) is the failure, no reading is not sure; the sheet
    // takes the next tap either way (it used to stay busy for good).
    const QJsonObject own{{QStringLiteral("textID"), kText}};
    const std::pair<FakeReply, QString> unanswered[] = {
        {FakeReply::json(QJsonDocument(QJsonObject{{QStringLiteral("My_Text"), QJsonArray{own}}}).toJson()), MyTextReplyDialog::kTextDeleteFailed},
        {FakeReply::closeWithoutAnswer(), QString::fromUtf8(kUnsureWriteText)},
    };
    for (const FakeReply &answer : {FakeReply::json(R"({"result": 5})"), FakeReply::closeWithoutAnswer()}) {
        for (const auto &[texts, told] : unanswered) {
            server.route(kDelText, answer);
            server.route(kOwnTexts, texts);
            server.clearRequests();
            tap(sheet()->deleteButton());
            ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
            ASSERT_TRUE(waitFor([this] { return !server.requestsTo(kOwnTexts).isEmpty(); }));
            ASSERT_TRUE(testing_support::waitForAnswers()); // the read-back has told
            settle(WriteReadBack::kSecondLookMs + 100);
            ASSERT_TRUE(waitForDialog(told)) << dialogText().toStdString();
            ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
            idle();
            ASSERT_NE(sheet(), nullptr);
            EXPECT_FALSE(sheet()->isBusy());
            WriteReadBack::resetForTesting();
        }
    }

    // Carried out with its answer lost: the member's texts no longer hold it.
    server.route(kDelText, FakeReply::closeWithoutAnswer());
    server.route(kOwnTexts, FakeReply::json(R"({"My_Text":[]})"));
    tap(sheet()->deleteButton());
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    ASSERT_TRUE(waitFor([this] { return closed; }));
    EXPECT_TRUE(outcome.deleted);
    closed = false;
    outcome = {};
    open();

    server.route(kDelText, result("SUC"));
    tap(sheet()->deleteButton());
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    ASSERT_TRUE(waitFor([this] { return closed; }));
    EXPECT_TRUE(outcome.deleted);
    EXPECT_EQ(param(server.requestsTo(kDelText).last(), QStringLiteral("textID")), QString::number(kText));
}

// A written reply empties the field and reloads; blank, refused and unanswered ones keep the
// text (blank sends nothing) with their message; a second send while one runs is ignored.
TEST_F(MyTextDialogTest, WritingAReply)
{
    open();
    server.clearRequests();
    sendReply(QStringLiteral("고마워요"));
    idle();
    ASSERT_EQ(server.requestsTo(kWriteReply).size(), 1);
    const fakes::RecordedRequest written = server.requestsTo(kWriteReply).first();
    // clang-format off
    const std::pair<const char *, QString> sent[] = {{"comment", QStringLiteral("고마워요")}, {"textID", QString::number(kText)},
        {"parentName", QStringLiteral("점심 한 곡 어때요")}, {"parentTitle", QStringLiteral("오늘의 사연")},
        {"pid", QStringLiteral("1008")}, {"userNo", QString::number(kMe)}};
    // clang-format on
    for (const auto &[name, value] : sent)
        EXPECT_EQ(param(written, QString::fromLatin1(name)), value) << name;
    EXPECT_TRUE(sheet()->replyField()->text().isEmpty());
    EXPECT_EQ(server.requestsTo(kReplies).size(), 1);

    struct Case
    {
        const char *name;
        QString text;
        std::optional<FakeReply> reply;
        QString message;
    };
    const Case cases[] = {
        {"blank", QStringLiteral("  "), {}, QStringLiteral("댓글을 입력해주세요")},
        {"refused", QStringLiteral("두 번째"), result("ERR"), MyTextReplyDialog::kWriteFailed + QStringLiteral("\n사유: ERR")},
        {"no answer", QStringLiteral("세 번째"), FakeReply::closeWithoutAnswer(), MyTextReplyDialog::kWriteFailed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        if (c.reply)
            server.route(kWriteReply, *c.reply);
        sendReply(c.text);
        // Without an answer the replies are read back, twice (they do not hold it); nothing is
        // reloaded.
        const bool readBack = c.reply && c.reply->kind == FakeReply::Kind::CloseWithoutAnswer;
        if (readBack) {
            ASSERT_TRUE(waitFor([this] { return server.requestsTo(kReplies).size() == 1; }));
            lookAgain();
        }
        ASSERT_TRUE(waitForDialog(c.message));
        // A reason line only with the server's reason: a reply found not made has none.
        EXPECT_EQ(dialogText().contains(QStringLiteral("사유")), c.message.contains(QStringLiteral("사유"))) << dialogText().toStdString();
        EXPECT_EQ(!server.requestsTo(kWriteReply).isEmpty(), c.reply.has_value());
        EXPECT_EQ(sheet()->replyField()->text(), c.text);
        EXPECT_EQ(server.requestsTo(kReplies).size(), readBack ? 2 : 0);
        settle(2500);
    }

    server.clearRequests();
    server.route(kWriteReply, result("SUC").delayed(300));
    sendReply(QStringLiteral("한 번만"));
    QTest::mouseClick(sheet()->sendButton(), Qt::LeftButton);
    // What is typed while it goes stays: only what was sent leaves the field.
    sheet()->replyField()->end(false);
    QTest::keyClicks(sheet()->replyField(), QStringLiteral(" and"));
    idle();
    EXPECT_EQ(server.requestsTo(kWriteReply).size(), 1);
    EXPECT_EQ(sheet()->replyField()->text(), QStringLiteral("and"));
}

// The first load of the replies answering after the one a new reply started changes nothing.
TEST_F(MyTextDialogTest, TheNewestReplyLoadWins)
{
    const int slowMs = testing_support::scaledWaitMs(500);
    server.route(kReplies, FakeReply::json(listBody(QStringLiteral("ToDJ_Reply"), {replyJson(1, 2001)})).delayed(slowMs));
    open(textWithReplies(), false);
    ASSERT_TRUE(waitFor([this] { return server.requestsTo(kReplies).size() == 1; }));
    server.route(kReplies, FakeReply::json(listBody(QStringLiteral("ToDJ_Reply"), {replyJson(1, 2001), replyJson(2, kMe), replyJson(3, kMe)})));
    sendReply(QStringLiteral("고마워요"));
    idle();
    ASSERT_EQ(sheet()->replyRows().size(), 3);
    // The slow answer has come by then; the rows it would leave never show.
    EXPECT_FALSE(testing_support::waitUntil([this] { return sheet()->replyRows().size() != 3; }, 2 * slowMs));
    EXPECT_EQ(sheet()->replyCount()->text(), QStringLiteral("3"));
}

// Deleting an own reply: "취소" sends nothing, a refusal says so, "SUC" takes it out of the rows
// at once and reloads them; a reload that fails keeps the rows shown.
TEST_F(MyTextDialogTest, DeletingAnOwnReply)
{
    open();
    auto own = [this] { return sheet()->replyRows().at(1)->deleteButton(); };
    tap(own());
    ASSERT_TRUE(waitForDialog(QStringLiteral("댓글을 삭제하시겠습니까?")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("취소")));
    EXPECT_TRUE(server.requestsTo(kDelReply).isEmpty());

    server.route(kDelReply, result("ERR"));
    tap(own());
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    ASSERT_TRUE(waitForDialog(MyTextReplyDialog::kReplyDeleteFailed));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));

    server.clearRequests();
    server.route(kDelReply, result("SUC"));
    server.route(kReplies, FakeReply::text("Internal Server Error", 500));
    tap(own());
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    idle();
    ASSERT_EQ(server.requestsTo(kDelReply).size(), 1);
    EXPECT_EQ(param(server.requestsTo(kDelReply).first(), QStringLiteral("replyID")), QStringLiteral("2"));
    EXPECT_EQ(param(server.requestsTo(kDelReply).first(), QStringLiteral("textID")), QString::number(kText));
    EXPECT_EQ(server.requestsTo(kReplies).size(), 1);
    ASSERT_EQ(sheet()->replyRows().size(), 1);
    EXPECT_EQ(sheet()->replies().first().replyID, 1);
    EXPECT_EQ(sheet()->replyCount()->text(), QStringLiteral("1"));
}
