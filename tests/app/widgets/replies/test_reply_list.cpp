#include "app/controllers/tile_reply_controller.h"
#include "app/services/reply_service.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/replies/reply_row.h"
#include "app/widgets/replies/text_field_area.h"
#include "app/widgets/replies/tile_podcast_reply.h"
#include "app/widgets/replies/tile_reply.h"
#include "tests/app/widgets/replies/reply_fixture.h"
#include "tests/support/late_post.h"
#include "tests/support/long_paste.h"
#include "toolkit/others_text.h"

#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace reply_testing;
using fakes::FakeReply;
using Kind = ReplyKind;

namespace {

const QString kToDjReplyList = QStringLiteral("/50/07/GetInfo_ToDJ_Reply.asp");
const QString kToDjWrite = QStringLiteral("/50/07/Write_ToDJ_Reply.asp");
const QString kToDjDel = QStringLiteral("/50/07/Del_ToDJ_Reply.asp");
constexpr int kBoardText = 501;
constexpr int kPodcast = 14001;
constexpr int kReplyEpisode = 9001;

ReplyTarget boardTarget()
{
    ReplyTarget target;
    target.parentId = kBoardText;
    target.parentTitle = QStringLiteral("오늘의 사연");
    target.parentName = QStringLiteral("아침의 노래");
    target.programPid = 2102;
    target.programCh = 1;
    target.programStation = 2;
    return target;
}

ReplyTarget podcastTarget(Kind kind)
{
    ReplyTarget target;
    target.podcastId = kPodcast;
    target.parentId = kind == Kind::podcastItem ? kReplyEpisode : kPodcast;
    target.parentTitle = QStringLiteral("1화");
    target.parentName = QStringLiteral("팟캐스트");
    return target;
}

class ReplyListTest : public ReplyTest
{
public:
    TileReply *showBoard(const QList<QJsonObject> &list, Kind kind = Kind::toDj)
    {
        server.route(kind == Kind::toDj ? kToDjReplyList : QStringLiteral("/50/06/GetInfo_FromDJ_Photo_Reply.asp"),
                     FakeReply::json(listBody(kind == Kind::toDj ? QStringLiteral("ToDJ_Reply") : QStringLiteral("Photo_Reply"), list)));
        tile = show<TileReply>([this, kind] { return new TileReply(context, kind, boardTarget()); });
        waitFor([this] { return !tile->controller().isLoading(); });
        settle();
        return tile;
    }
    // A podcast episode's replies on a server that holds total of them and answers reqSize.
    TilePodcastReply *showPodcast(int total)
    {
        server.route(kPodcastItemReplies, [total](const fakes::RecordedRequest &request) {
            const int size = request.queryValue(QStringLiteral("reqSize")).toInt();
            return FakeReply::json(listBody(QStringLiteral("Podcast_Item_Reply"), replies(std::min(size, total))));
        });
        podcast = show<TilePodcastReply>([this] { return new TilePodcastReply(context, Kind::podcastItem, podcastTarget(Kind::podcastItem)); });
        waitFor([this] { return !podcast->controller().isLoading(); });
        settle();
        return podcast;
    }
    QStringList sizesAsked() const
    {
        QStringList sizes;
        for (const fakes::RecordedRequest &request : server.requestsTo(kPodcastItemReplies))
            sizes.append(request.queryValue(QStringLiteral("reqSize")));
        return sizes;
    }
    QList<ReplyRow *> rows(ReplyViewBase *view) const { return view->listView() ? view->listView()->rows() : QList<ReplyRow *>{}; }
    ReplyRow *rowOf(ReplyViewBase *view, int replyID) const
    {
        for (ReplyRow *row : rows(view)) {
            if (row->reply().replyID == replyID)
                return row;
        }
        return nullptr;
    }
    void tapRow(ReplyViewBase *view, int replyID)
    {
        ReplyRow *row = rowOf(view, replyID);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(5, 5));
        settle(200);
    }
    void type(ReplyViewBase *view, const QString &text) { view->input()->field()->setPlainText(text); }
    void pressSend(ReplyViewBase *view) { QTest::mouseClick(view->input()->sendButton(), Qt::LeftButton); }

    TileReply *tile = nullptr;
    TilePodcastReply *podcast = nullptr;
};

struct KindCase
{
    Kind kind;
    QString list, write, remove;
    std::vector<std::pair<QString, QString>> listParams, writeParams, removeParams, reportParams;
};

} // namespace

// A row's date: a date without a time shows once, with a time as the boards show it.
TEST(ReplyRowDate, ADateAloneShowsOnce)
{
    const std::pair<const char *, const char *> cases[] = {{"2026-12-10", "2026-12-10"}, {"2026-12-10 15:20:00", "2026-12-10 오후 3:20"}};
    for (const auto &[modDate, shown] : cases) {
        ModelReply reply;
        reply.dispName = QStringLiteral("하늘");
        reply.modDate = QString::fromUtf8(modDate);
        reply.content = QStringLiteral("좋아요");
        const ReplyRow row(reply, false, ReplyRowOptions{});
        QStringList texts;
        for (const QLabel *label : row.findChildren<QLabel *>())
            texts.append(label->text());
        EXPECT_TRUE(texts.contains(QString::fromUtf8(shown))) << modDate << ": " << texts.join(QStringLiteral(" / ")).toStdString();
    }
}

// Each kind asks its own endpoints with its own parameters: the programme kind deletes by
// the programme, the podcast kinds report with channel 0 and the programme as pid.
TEST_F(ReplyListTest, EachKindAsksItsEndpointsWithItsParameters)
{
    const QString body = QStringLiteral("좋아요");
    const QList<KindCase> cases = {
        // clang-format off
        {Kind::toDj, kToDjReplyList, kToDjWrite, kToDjDel, {{"textID", "501"}},
         {{"ch", "1"}, {"comment", body}, {"dispName", "데모"}, {"parentName", "아침의 노래"}, {"parentTitle", "오늘의 사연"},
          {"pid", "2102"}, {"station", "2"}, {"textID", "501"}, {"userID", "demo"}, {"userNo", "10001"}},
         {{"textID", "501"}, {"replyID", "1"}, {"userNo", "10001"}}, {{"ch", "1"}, {"pid", "2102"}, {"suspectUserNo", "2002"}}},
        {Kind::fromDjPhoto, "/50/06/GetInfo_FromDJ_Photo_Reply.asp", "/50/06/Write_FromDJ_Photo_Reply.asp",
         "/50/06/Del_FromDJ_Photo_Reply.asp", {{"photoID", "501"}},
         {{"ch", "1"}, {"comment", body}, {"photoID", "501"}, {"pid", "2102"}, {"station", "2"}, {"userNo", "10001"}},
         {{"photoID", "501"}, {"replyID", "1"}}, {{"ch", "1"}, {"pid", "2102"}, {"suspectUserNo", "2002"}}},
        {Kind::podcastProg, "/50/03/GetInfo_Podcast_Prog_Reply.asp", "/50/03/Write_Podcast_Prog_Reply.asp",
         "/50/03/Del_Podcast_Prog_Reply.asp", {{"ProgID", "14001"}, {"reqSize", "10"}},
         {{"comment", body}, {"dispName", "데모"}, {"parentName", "팟캐스트"}, {"progID", "14001"}, {"userNo", "10001"}},
         {{"progID", "14001"}, {"replyID", "1"}}, {{"ch", "0"}, {"pid", "14001"}, {"suspectUserNo", "2002"}}},
        {Kind::podcastItem, kPodcastItemReplies, "/50/03/Write_Podcast_Item_Reply.asp", "/50/03/Del_Podcast_Item_Reply.asp",
         {{"itemID", "9001"}, {"reqSize", "10"}},
         {{"comment", body}, {"itemID", "9001"}, {"parentTitle", "1화"}, {"progID", "14001"}, {"userNo", "10001"}},
         {{"itemID", "9001"}, {"replyID", "1"}}, {{"ch", "0"}, {"pid", "14001"}, {"suspectUserNo", "2002"}}},
        // clang-format on
    };
    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        server.clearRequests();
        const QString key = c.list.contains(QStringLiteral("ToDJ"))    ? QStringLiteral("ToDJ_Reply")
                            : c.list.contains(QStringLiteral("Photo")) ? QStringLiteral("Photo_Reply")
                            : c.list.contains(QStringLiteral("Prog"))  ? QStringLiteral("Podcast_Prog_Reply")
                                                                       : QStringLiteral("Podcast_Item_Reply");
        server.route(c.list, FakeReply::json(listBody(key, {replyJson(1, kMe), replyJson(2, 2002)})));
        const bool isPodcast = c.kind == Kind::podcastProg || c.kind == Kind::podcastItem;
        ReplyViewBase *view = show<ReplyViewBase>([&]() -> ReplyViewBase * {
            if (isPodcast)
                return new TilePodcastReply(context, c.kind, podcastTarget(c.kind));
            return new TileReply(context, c.kind, boardTarget());
        });
        ASSERT_TRUE(waitFor([&] { return rows(view).size() == 2; }));
        const auto check = [this](const QString &path, const std::vector<std::pair<QString, QString>> &expected) {
            const QList<fakes::RecordedRequest> sent = server.requestsTo(path);
            ASSERT_FALSE(sent.isEmpty()) << path.toStdString();
            for (const auto &[name, value] : expected)
                EXPECT_EQ(param(sent.last(), name), value) << path.toStdString() << " " << name.toStdString();
        };
        check(c.list, c.listParams);

        type(view, body);
        pressSend(view);
        ASSERT_TRUE(waitFor([&] { return !server.requestsTo(c.write).isEmpty(); }));
        check(c.write, c.writeParams);
        ASSERT_TRUE(waitFor([&] { return view->input()->field()->toPlainText().isEmpty(); }));

        ASSERT_TRUE(waitFor([&] { return rowOf(view, 1) && rowOf(view, 1)->deleteButton(); }));
        settle();
        QTest::mouseClick(rowOf(view, 1)->deleteButton(), Qt::LeftButton);
        ASSERT_TRUE(waitForDialog(QStringLiteral("삭제하시겠습니까?")));
        ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
        ASSERT_TRUE(waitFor([&] { return !server.requestsTo(c.remove).isEmpty(); }));
        check(c.remove, c.removeParams);
        ASSERT_TRUE(waitFor([&] { return !view->controller().isBusy() && rowOf(view, 2); }));
        settle();

        tapRow(view, 2);
        sendReason();
        ASSERT_TRUE(waitFor([this] { return !server.requestsTo(kWriteNotify).isEmpty(); }));
        check(kWriteNotify, c.reportParams);
        ASSERT_TRUE(waitFor([this] { return myData.checkBlockedUser(2002); }));
        settle(2500);
        testing_support::runTask(myData.removeBlockedUser(2002));
    }
}

// A growing list asks for 10 more each time its end is reached, and stops once a size is not
// filled; a load running meanwhile is not doubled.
TEST_F(ReplyListTest, APodcastListGrowsByTenAtItsEnd)
{
    struct Case
    {
        int total;
        QStringList asked;
    };
    for (const Case &c : {Case{10, {"10", "20"}}, Case{35, {"10", "20", "30", "40"}}}) {
        server.clearRequests();
        showPodcast(c.total);
        for (int i = 0; i < 5; ++i) {
            podcast->controller().update();
            podcast->controller().update(); // while loading: ignored
            waitFor([this] { return !podcast->controller().isLoading(); });
        }
        EXPECT_EQ(sizesAsked(), c.asked) << c.total;
        EXPECT_EQ(podcast->controller().replyList().size(), c.total);
        // The list shows them all, in the server's order.
        EXPECT_EQ(rows(podcast).size(), c.total);
        EXPECT_EQ(rows(podcast).first()->reply().replyID, 1);
    }
}

// After a write the list asks again at the size it shows and goes back to its top.
TEST_F(ReplyListTest, AWriteReloadsAtTheSizeShownAndScrollsToTheTop)
{
    showPodcast(35);
    podcast->controller().update();
    waitFor([this] { return !podcast->controller().isLoading(); });
    settle();
    // Scrolling to the end grows the list to 30.
    podcast->scrollArea()->verticalScrollBar()->setValue(podcast->scrollArea()->verticalScrollBar()->maximum());
    ASSERT_TRUE(waitFor([this] { return podcast->controller().replyList().size() == 30 && !podcast->controller().isLoading(); }));
    settle();
    server.clearRequests();
    type(podcast, QStringLiteral("새 댓글"));
    pressSend(podcast);
    ASSERT_TRUE(waitFor([this] { return !sizesAsked().isEmpty() && !podcast->controller().isLoading(); }));
    EXPECT_EQ(sizesAsked().first(), QStringLiteral("30"));
    EXPECT_EQ(podcast->scrollArea()->verticalScrollBar()->value(), 0);
    podcast->controller().update();
    waitFor([this] { return !podcast->controller().isLoading(); });
    EXPECT_EQ(sizesAsked().last(), QStringLiteral("40"));
}

// A failed first load shows the error with its retry; a failed reload keeps the replies.
TEST_F(ReplyListTest, AFailedLoadShowsTheErrorAndAFailedReloadKeepsTheReplies)
{
    server.route(kPodcastItemReplies, FakeReply::text("down", 500));
    podcast = show<TilePodcastReply>([this] { return new TilePodcastReply(context, Kind::podcastItem, podcastTarget(Kind::podcastItem)); });
    ASSERT_TRUE(waitFor([this] { return podcast->content()->state() == LoadState::error; }));
    server.route(kPodcastItemReplies, FakeReply::json(listBody(QStringLiteral("Podcast_Item_Reply"), replies(3))));
    QTest::mouseClick(podcast->content()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return rows(podcast).size() == 3; }));

    server.route(kPodcastItemReplies, FakeReply::text("down", 500));
    type(podcast, QStringLiteral("새 댓글"));
    pressSend(podcast);
    ASSERT_TRUE(waitFor([this] { return server.requestsTo(kPodcastItemReplies).size() == 3 && !podcast->controller().isLoading(); }));
    settle();
    EXPECT_EQ(rows(podcast).size(), 3);
    EXPECT_EQ(podcast->controller().loader().failure(), PagedLoaderBase::Failure::reload);
}

// A write while the first load runs reloads at once; the older answer is dropped.
TEST_F(ReplyListTest, AWriteWhileALoadRunsReloadsAndDropsTheOlderAnswer)
{
    server.route(kToDjReplyList, FakeReply::json(listBody(QStringLiteral("ToDJ_Reply"), replies(1))).delayed(800));
    tile = show<TileReply>([this] { return new TileReply(context, Kind::toDj, boardTarget()); });
    server.route(kToDjReplyList, FakeReply::json(listBody(QStringLiteral("ToDJ_Reply"), replies(2))));
    type(tile, QStringLiteral("먼저"));
    pressSend(tile);
    ASSERT_TRUE(waitFor([this] { return rows(tile).size() == 2; }));
    ASSERT_TRUE(testing_support::waitForAnswers()); // the older answer comes too
    time.advance(0);
    EXPECT_EQ(rows(tile).size(), 2);
}

// Three replies show whole; from four, three under the open-all header until it is tapped.
TEST_F(ReplyListTest, FourRepliesShowShortenedUntilOpened)
{
    showBoard(replies(3));
    EXPECT_EQ(rows(tile).size(), 3);
    EXPECT_FALSE(tile->listView()->header()->findChild<QLabel *>(QStringLiteral("openAll")));

    showBoard(replies(4));
    ASSERT_EQ(rows(tile).size(), 3);
    QWidget *header = tile->listView()->header();
    EXPECT_EQ(header->findChild<QLabel *>(QStringLiteral("replyCount"))->text(), QStringLiteral("4개"));
    ASSERT_TRUE(header->findChild<QLabel *>(QStringLiteral("openAll")));
    QTest::mouseClick(header, Qt::LeftButton);
    settle();
    EXPECT_EQ(rows(tile).size(), 4);
    EXPECT_TRUE(tile->controller().isOpenAll());

    // An empty list shows only the input, with its first-reply hint.
    showBoard({});
    EXPECT_FALSE(tile->content()->isVisible());
    EXPECT_EQ(tile->input()->field()->placeholderText(), QStringLiteral("첫 댓글을 남겨보세요."));
}

// The delete question: declined or dismissed sends nothing; "확인" deletes and reloads. Only
// the listener's own reply offers it, and only while signed in.
TEST_F(ReplyListTest, DeleteAsksFirstAndOnlyOnTheOwnReply)
{
    showBoard({replyJson(1, kMe), replyJson(2, 2002)});
    EXPECT_TRUE(rowOf(tile, 1)->deleteButton());
    EXPECT_FALSE(rowOf(tile, 2)->deleteButton());

    QTest::mouseClick(rowOf(tile, 1)->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("삭제하시겠습니까?")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("취소")));
    QTest::mouseClick(rowOf(tile, 1)->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("삭제하시겠습니까?")));
    tapBarrier();
    EXPECT_TRUE(server.requestsTo(kToDjDel).isEmpty());

    server.route(kToDjReplyList, FakeReply::json(listBody(QStringLiteral("ToDJ_Reply"), {replyJson(2, 2002)})));
    QTest::mouseClick(rowOf(tile, 1)->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("삭제하시겠습니까?")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    ASSERT_TRUE(waitFor([this] { return rows(tile).size() == 1; }));
    EXPECT_EQ(server.requestsTo(kToDjDel).size(), 1);

    login.signedIn = false;
    showBoard({replyJson(1, kMe)});
    EXPECT_FALSE(rowOf(tile, 1)->deleteButton());
}

// A report needs a reason; the own reply and a signed-out tap send nothing.
TEST_F(ReplyListTest, AReportIsSentOnlyWithAReason)
{
    showBoard({replyJson(1, kMe), replyJson(2, 2002)});
    tapRow(tile, 1);
    EXPECT_EQ(dialog(), nullptr);

    tapRow(tile, 2);
    ASSERT_TRUE(waitFor([this] { return dialog<RadioDialog>() != nullptr; }));
    settle(200);
    QTest::mouseClick(dialog<RadioDialog>()->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(server.requestsTo(kWriteNotify).isEmpty());

    login.signedIn = false;
    tapRow(tile, 2);
    settle(2500);
    EXPECT_TRUE(server.requestsTo(kWriteNotify).isEmpty());
    login.signedIn = true;
    settle(2500);

    tapRow(tile, 2);
    sendReason();
    ASSERT_TRUE(waitForDialog(QStringLiteral("신고하였습니다.")));
    ASSERT_TRUE(waitFor([this] { return rowOf(tile, 2) && rowOf(tile, 2)->isShownBlocked(); }));
    EXPECT_EQ(rowOf(tile, 2)->contentLabel()->text(), QStringLiteral("차단된 사용자의 댓글입니다."));
}

// A local block offers "차단 해제" (a failed unblock keeps it); a server block is inert.
TEST_F(ReplyListTest, ALocalBlockCanBeLiftedAndAServerBlockIsInert)
{
    ModelBlockedUser hidden;
    hidden.hideUserNo = 2002;
    hidden.hideDispName = QStringLiteral("청취자2002");
    testing_support::runTask(myData.addBlockedUser(hidden));
    ASSERT_TRUE(myData.checkBlockedUser(2002));
    showBoard({replyJson(2, 2002), replyJson(3, 2003, 1)});
    ASSERT_TRUE(rowOf(tile, 2)->isShownBlocked());
    ASSERT_TRUE(rowOf(tile, 3)->isShownBlocked());

    tapRow(tile, 3);
    EXPECT_EQ(dialog(), nullptr);

    // A refusal says so with the server's reason, and the row stays blocked.
    server.route(kUnhideUser, FakeReply::json(resultBody(QStringLiteral("ERR"))));
    tapRow(tile, 2);
    ASSERT_TRUE(waitForDialog(QStringLiteral("차단을 해제하시겠습니까?")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("차단 해제")));
    ASSERT_TRUE(waitForDialog(QString::fromUtf8(kUnblockFailedText) + QStringLiteral("\n사유: ERR")));
    settle(3000); // the message closes by itself
    ASSERT_TRUE(waitFor([this] { return !tile->controller().isBusy(); }));
    EXPECT_TRUE(rowOf(tile, 2)->isShownBlocked());

    server.unroute(kUnhideUser);
    tapRow(tile, 2);
    ASSERT_TRUE(waitForDialog(QStringLiteral("차단을 해제하시겠습니까?")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("차단 해제")));
    ASSERT_TRUE(waitFor([this] { return rowOf(tile, 2) && !rowOf(tile, 2)->isShownBlocked(); }));
    EXPECT_EQ(rowOf(tile, 2)->contentLabel()->text(), toolkit::others_text::isolated(QStringLiteral("댓글 2")));
    EXPECT_TRUE(server.requestsTo(kWriteNotify).isEmpty());
}

// A listener hidden, then shown again, on another screen shows so at once on a list that is up.
TEST_F(ReplyListTest, AListenerHiddenElsewhereShowsHiddenAtOnce)
{
    showBoard({replyJson(2, 2002)});
    ASSERT_TRUE(rowOf(tile, 2));
    ASSERT_FALSE(rowOf(tile, 2)->isShownBlocked());
    ModelBlockedUser hidden;
    hidden.hideUserNo = 2002;
    hidden.hideDispName = QStringLiteral("청취자2002");
    testing_support::runTask(myData.addBlockedUser(hidden));
    ASSERT_TRUE(waitFor([this] { return rowOf(tile, 2) && rowOf(tile, 2)->isShownBlocked(); }));
    testing_support::runTask(myData.removeBlockedUser(2002));
    ASSERT_TRUE(waitFor([this] { return rowOf(tile, 2) && !rowOf(tile, 2)->isShownBlocked(); }));
}

// The reply field takes a megabyte paste at once, cut at the cursor to its limit.
TEST_F(ReplyListTest, TheInputTakesALongPasteCutAtTheCursor)
{
    showBoard(replies(1));
    TextFieldArea *input = tile->input();
    testing_support::expectLongPasteBounded(input->field(), TextFieldArea::kMaxLength);
}

// Signed out the input takes nothing and its tap offers the login; after it the input works.
TEST_F(ReplyListTest, SignedOutInputOffersTheLogin)
{
    login.signedIn = false;
    showBoard(replies(1));
    TextFieldArea *input = tile->input();
    EXPECT_FALSE(input->field()->isEnabled());
    ASSERT_TRUE(input->inertLayer()->isVisible());
    QTest::mouseClick(input->inertLayer(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(waitForDialog(QStringLiteral("로그인이 필요합니다.")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    ASSERT_EQ(login.loginPages, 1);
    window->pop(QVariant(QVariantMap{{QStringLiteral("Result"), QStringLiteral("SUC")}}));
    ASSERT_TRUE(waitFor([input] { return input->field()->isEnabled(); }));
    EXPECT_FALSE(input->inertLayer()->isVisible());
}

// A listener blocked from writing on the programme's board loses the focus with the message.
TEST_F(ReplyListTest, ABlockedListenerCannotFocusTheInput)
{
    setBlocked(true);
    testing_support::runTask(blocked.update(1, 2102));
    showBoard(replies(1));
    QFocusEvent focused(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(tile->input()->field(), &focused);
    ASSERT_TRUE(waitForDialog(QStringLiteral("글쓰기 차단된 사용자입니다.")));
    EXPECT_FALSE(server.requestsTo(kCheckBlocked).isEmpty());
}

// A blank reply sends nothing and says so; a double press sends once.
TEST_F(ReplyListTest, BlankRepliesAndDoublePressesSendNothingMore)
{
    showBoard(replies(1));
    type(tile, QStringLiteral("   \n "));
    pressSend(tile);
    ASSERT_TRUE(waitForDialog(QStringLiteral("댓글을 입력해주세요")));
    EXPECT_TRUE(server.requestsTo(kToDjWrite).isEmpty());
    settle(2500);

    server.route(kToDjWrite, FakeReply::json(resultBody(QStringLiteral("SUC"))).delayed(300));
    type(tile, QStringLiteral(" 두 번 "));
    pressSend(tile);
    pressSend(tile);
    ASSERT_TRUE(waitFor([this] { return tile->input()->field()->toPlainText().isEmpty(); }));
    ASSERT_EQ(server.requestsTo(kToDjWrite).size(), 1);
    EXPECT_EQ(param(server.requestsTo(kToDjWrite).first(), QStringLiteral("comment")), QStringLiteral(" 두 번 "));

    // A refusal keeps the text.
    server.route(kToDjWrite, FakeReply::json(resultBody(QStringLiteral("ERR"))));
    type(tile, QStringLiteral("남는다"));
    pressSend(tile);
    ASSERT_TRUE(waitFor([this] { return server.requestsTo(kToDjWrite).size() == 2 && !tile->controller().isBusy(); }));
    EXPECT_EQ(tile->input()->field()->toPlainText(), QStringLiteral("남는다"));
}

namespace {

// Each kind of reply list with its list, its write and the list's key in the reply.
struct WritableKind
{
    Kind kind;
    QString list, write, key;
};
QList<WritableKind> writableKinds()
{
    return {
        {Kind::toDj, kToDjReplyList, kToDjWrite, QStringLiteral("ToDJ_Reply")},
        {Kind::fromDjPhoto, QStringLiteral("/50/06/GetInfo_FromDJ_Photo_Reply.asp"), QStringLiteral("/50/06/Write_FromDJ_Photo_Reply.asp"),
         QStringLiteral("Photo_Reply")},
        {Kind::podcastProg, QStringLiteral("/50/03/GetInfo_Podcast_Prog_Reply.asp"), QStringLiteral("/50/03/Write_Podcast_Prog_Reply.asp"),
         QStringLiteral("Podcast_Prog_Reply")},
        {Kind::podcastItem, kPodcastItemReplies, QStringLiteral("/50/03/Write_Podcast_Item_Reply.asp"), QStringLiteral("Podcast_Item_Reply")},
    };
}

} // namespace

// A reply the server refuses is told, with its reason, in every kind of list, and its text
// stays for another try.
TEST_F(ReplyListTest, ARefusalIsToldInEveryKind)
{
    const auto kinds = writableKinds();
    for (const WritableKind &c : kinds) {
        SCOPED_TRACE(c.write.toStdString());
        server.route(c.list, FakeReply::json(listBody(c.key, {replyJson(2, 2002)})));
        server.route(c.write, FakeReply::json(resultBody(QStringLiteral("금지어"))));
        ReplyViewBase *view = show<ReplyViewBase>([&]() -> ReplyViewBase * {
            if (ReplyService::isPodcast(c.kind))
                return new TilePodcastReply(context, c.kind, podcastTarget(c.kind));
            return new TileReply(context, c.kind, boardTarget());
        });
        ASSERT_TRUE(waitFor([&] { return rows(view).size() == 1; }));
        type(view, QStringLiteral("거절될 댓글"));
        pressSend(view);
        EXPECT_TRUE(waitForDialog(TileReplyController::kWriteFailed + QStringLiteral("\n사유: 금지어"))) << dialogText().toStdString();
        EXPECT_TRUE(tapDialogButton(QStringLiteral("확인")));
        EXPECT_EQ(view->input()->field()->toPlainText(), QStringLiteral("거절될 댓글"));
        EXPECT_EQ(rows(view).size(), 1);
    }
}

namespace {

// A reply whose answer comes after 8 s, past the 5 s wait, in every kind of list: the replies
// are read back, and once more a little later when it is not there yet. A reply of the member
// saying it, newer than those shown, is the reply, made at once or after the wait: it is shown
// once, and only what was sent leaves the field (what was typed meanwhile stays). The member's
// identical reply shown before is not it: the text stays and no row is added. Replies that
// cannot be read back leave it unknown: the listener is told so, the text stays, and the next
// press reads them back before it writes. One write reaches the server, though send is pressed
// again meanwhile.
TEST_F(ReplyListTest, AReplyWhoseAnswerIsLateIsReadBack)
{
    const auto kinds = writableKinds();
    using Commit = testing_support::LateCommit;
    // The server holds a reply as it went on the wire: a straight apostrophe as "‘".
    const QString body = QStringLiteral("늦은 답의 댓글 it's");
    const QString onWire = QStringLiteral("늦은 답의 댓글 it‘s");
    for (const WritableKind &c : kinds) {
        for (const auto &[commit, name] : testing_support::kLateCommits) {
            SCOPED_TRACE(c.write.toStdString() + " " + name);
            server.clearRequests();
            // An earlier reply of the same text is not taken for the new one.
            QJsonObject earlier = replyJson(1, kMe);
            earlier.insert(QStringLiteral("content"), onWire);
            QJsonObject made = replyJson(3, kMe);
            made.insert(QStringLiteral("content"), onWire);
            auto held = std::make_shared<QList<QJsonObject>>(QList<QJsonObject>{earlier, replyJson(2, 2002)});
            auto readable = std::make_shared<bool>(true);
            server.route(c.list, [held, readable, key = c.key](const fakes::RecordedRequest &) {
                return *readable ? FakeReply::json(listBody(key, *held)) : FakeReply::closeWithoutAnswer();
            });
            server.route(c.write, [held, made, atOnce = commit == Commit::atOnce || commit == Commit::unreadable](const fakes::RecordedRequest &) {
                if (atOnce)
                    held->prepend(made);
                return FakeReply::json(resultBody(QStringLiteral("SUC"))).delayed(8000);
            });
            const bool isPodcast = ReplyService::isPodcast(c.kind);
            const auto build = [&]() -> ReplyViewBase * {
                if (isPodcast)
                    return new TilePodcastReply(context, c.kind, podcastTarget(c.kind));
                return new TileReply(context, c.kind, boardTarget());
            };
            ReplyViewBase *view = show<ReplyViewBase>(build);
            ASSERT_TRUE(waitFor([&] { return rows(view).size() == 2; }));

            type(view, body);
            pressSend(view);
            ASSERT_TRUE(waitFor([&] { return server.requestsTo(c.write).size() == 1; }));
            pressSend(view);
            QString left;
            if (commit == Commit::atOnce) {
                QPlainTextEdit *field = view->input()->field();
                field->setFocus();
                field->moveCursor(QTextCursor::End);
                QTest::keyClicks(field, QStringLiteral(" more"));
                left = QStringLiteral("more");
            }
            *readable = commit != Commit::unreadable;
            const qsizetype reads = server.requestsTo(c.list).size();
            settle(5000);
            // A reply found reloads the list at once: more reads may have come by then.
            ASSERT_TRUE(waitFor([&] { return server.requestsTo(c.list).size() >= reads + 1; }));
            if (commit == Commit::afterTheWait)
                held->prepend(made);
            if (commit == Commit::afterTheWait || commit == Commit::never) {
                lookAgain();
                ASSERT_TRUE(waitFor([&] { return server.requestsTo(c.list).size() >= reads + 2; }));
            }
            if (commit == Commit::unreadable) {
                ASSERT_TRUE(waitForDialog(QString::fromUtf8(kUnsurePostText)));
                EXPECT_TRUE(tapDialogButton(QStringLiteral("확인")));
                EXPECT_EQ(view->input()->field()->toPlainText(), body);
                EXPECT_EQ(rows(view).size(), 2);
                // The doubt is the member's, not the list's: left and opened again (showing the
                // reply now), the same reply is read back first, found there and not written
                // again.
                *readable = true;
                view = show<ReplyViewBase>(build);
                ASSERT_TRUE(waitFor([&] { return rows(view).size() == 3; }));
                type(view, body);
                pressSend(view);
            }
            ASSERT_TRUE(waitFor([&] { return !view->controller().isBusy(); }));
            settle();
            ASSERT_TRUE(waitFor([&] { return !view->controller().isLoading(); }));
            EXPECT_EQ(server.requestsTo(c.write).size(), 1);
            if (commit != Commit::never) {
                EXPECT_EQ(view->input()->field()->toPlainText(), left);
                ASSERT_TRUE(waitFor([&] { return rowOf(view, 3) != nullptr; }));
                EXPECT_EQ(rows(view).size(), 3);
            } else {
                // Not made after both looks: told as failed, as a refusal is.
                EXPECT_TRUE(waitForDialog(TileReplyController::kWriteFailed)) << dialogText().toStdString();
                EXPECT_TRUE(tapDialogButton(QStringLiteral("확인")));
                EXPECT_EQ(view->input()->field()->toPlainText(), body);
                EXPECT_EQ(rowOf(view, 3), nullptr);
                EXPECT_EQ(rows(view).size(), 2);
            }
        }
    }
}

} // namespace
