/*
 * Checks the member's history page: its badges, its empty tabs, and how replies and texts are
 * opened, edited and deleted. The fixture fills the member data first and then builds the page on
 * it. Tests click the tiles, answer the dialogs, and compare the requests the fake server recorded
 * with the lists the page still holds. A delete that gets no answer is followed by a second
 * request for the member's replies, so the reply tests route both paths and wait for both.
 */
#include "app/managers/manager_my_data.h"
#include "app/routes/route_my_history.h"
#include "app/services/write_read_back.h"
#include "app/widgets/kit/counted_line_edit.h"
#include "app/widgets/kit/tab_strip.h"
#include "app/widgets/my/my_text_reply_dialog.h"
#include "app/widgets/my/my_tiles.h"
#include "app/widgets/my/tile_my_reply.h"
#include "app/widgets/my/tile_my_text.h"
#include "tests/app/widgets/my/my_fixture.h"
#include "tests/app/widgets/replies/reply_fixture.h"

#include <QPushButton>

using namespace reply_testing;
using fakes::FakeReply;

namespace {

using my_testing::kDelText;
// Asked for after a delete without an answer, to see whether the reply is still there.
const QString kHistoryOwnReplies = QStringLiteral("/50/08/GetInfo_MyReply.asp");
using my_testing::kWriteText;

// The number also goes into the content, so two replies made here differ in their text. The
// default parent of 700 is never the parent of the reply that DeletingRepliesByKind deletes, which
// has 700 plus its kind.
ModelMyReply myReply(int replyID, int replyType, int parentID = 700)
{
    ModelMyReply reply;
    reply.parentID = parentID;
    reply.replyID = replyID;
    reply.replyType = replyType;
    reply.progName = QStringLiteral("커피 한 잔의 수다");
    reply.regDate = QStringLiteral("2026-12-14 08:31:00");
    reply.content = QStringLiteral("댓글 %1").arg(replyID);
    return reply;
}

ModelMyText myText(int textID, int textType = 0)
{
    ModelMyText text;
    text.textID = textID;
    text.textType = textType;
    text.progID = 1008;
    text.progName = QStringLiteral("점심 한 곡 어때요");
    text.regDate = QStringLiteral("2026-12-14 15:20:00");
    text.title = QStringLiteral("글 %1").arg(textID);
    text.content = QStringLiteral("내용");
    return text;
}

class MyHistoryTest : public ReplyTest
{
public:
    // The history shows the member's data as it holds these lists.
    RouteMyHistory *open(QList<ModelMyReply> replies, QList<ModelMyText> texts = {})
    {
        // Both lists are set before the page is built, so it finds them when it starts. Calling
        // open again in one test replaces both lists and points history at the new page.
        myData.myReplies().edit([replies](QList<ModelMyReply> &held) { held = replies; });
        myData.myTexts().edit([texts](QList<ModelMyText> &held) { held = texts; });
        history = show<RouteMyHistory>([this] { return new RouteMyHistory(context); });
        return history;
    }
    void showTab(int index)
    {
        history->tabs()->setCurrentIndex(index);
        settle();
    }
    // Looks only in the page of the current tab, so showTab has to come first. On a tab that shows
    // its empty text the list is empty, and first() may not be called on it.
    template<typename Tile>
    QList<Tile *> tiles() const
    {
        QWidget *page = history->tabs()->page(history->tabs()->currentIndex());
        return page ? page->findChildren<Tile *>() : QList<Tile *>{};
    }
    // With nothing to list, the page of a tab is itself the label. A page with rows is no QLabel,
    // so the cast gives null and the result is an empty string.
    QString emptyText() const
    {
        QWidget *page = history->tabs()->page(history->tabs()->currentIndex());
        auto *label = qobject_cast<QLabel *>(page);
        return label ? label->text() : QString();
    }

    RouteMyHistory *history = nullptr;
};

} // namespace

TEST(MyTileBadges, ByTextTypeAndReplyType)
{
    // Types 0 and 5 share a text and differ only in colour, which is why both are compared.
    const struct
    {
        int type;
        const char *text;
        QColor colour;
        // clang-format off
    } texts[] = {{0, "일반", QColor(0xFFCE93D8)}, {1, "곡신청", QColor(0xFF90CAF9)}, {2, "비밀", QColor(0xFFA5D6A7)},
        {3, "사연", QColor(0xFFFFF59D)}, {5, "일반", QColor(Qt::white)}};
    // clang-format on
    for (const auto &c : texts) {
        EXPECT_EQ(my_tiles::textBadge(c.type).text, QString::fromUtf8(c.text)) << c.type;
        EXPECT_EQ(my_tiles::textBadge(c.type).colour, c.colour) << c.type;
    }
    const struct
    {
        int type;
        const char *text;
        QColor colour;
        // clang-format off
    } replies[] = {{1, "포토", QColor(0xFFCE93D8)}, {4, "게시판", QColor(0xFF90CAF9)}, {5, "팟캐스트\n프로그램", QColor(0xFFA5D6A7)},
        {6, "팟캐스트\n에피소드", QColor(0xFFFFF59D)}, {9, "이벤트", QColor(Qt::white)}};
    // clang-format on
    for (const auto &c : replies) {
        EXPECT_EQ(my_tiles::replyBadge(c.type).text, QString::fromUtf8(c.text)) << c.type;
        EXPECT_EQ(my_tiles::replyBadge(c.type).colour, c.colour) << c.type;
    }
}

// Each kind of reply is deleted where it was written, with "parentID"; "SUC" drops it from
// the tab, a refusal and a missing answer keep it with the kind's message.
TEST_F(MyHistoryTest, DeletingRepliesByKind)
{
    // The parent's number travels under a different name for each kind: type 4 sends it as textID,
    // type 6 as itemID.
    const struct
    {
        int type;
        const char *path;
        const char *parentKey;
        const char *where;
    } kinds[] = {
        {1, "/50/06/Del_FromDJ_Photo_Reply.asp", "photoID", "포토"},
        {4, "/50/07/Del_ToDJ_Reply.asp", "textID", "게시판"},
        {5, "/50/03/Del_Podcast_Prog_Reply.asp", "progID", "팟캐스트"},
        {6, "/50/03/Del_Podcast_Item_Reply.asp", "itemID", "에피소드"},
        {9, "/50/09/Del_VAVEvent_Reply.asp", "eventID", "이벤트"},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.type);
        const QString path = QString::fromLatin1(kind.path);
        const QString failure = QString::fromUtf8(kind.where) + QStringLiteral("에 남기신 댓글 삭제에 실패했습니다. 잠시후 다시 시도해주시길 바랍니다.");
        EXPECT_EQ(my_tiles::replyDeleteFailure(kind.type), failure);
        open({myReply(41, kind.type, 700 + kind.type), myReply(42, kind.type)});
        showTab(2);
        // The tile is looked up on each call and not kept, since open builds a new page with new
        // tiles.
        auto deleteFirst = [this] {
            QTest::mouseClick(tiles<TileMyReply>().first()->deleteButton(), Qt::LeftButton);
            settle();
        };

        server.clearRequests();
        deleteFirst();
        ASSERT_TRUE(waitForDialog(QStringLiteral("댓글을 삭제하시겠습니까?")));
        ASSERT_TRUE(tapDialogButton(QStringLiteral("취소")));
        deleteFirst();
        // The first dialog is left by its cancel button and this one by its barrier. Neither way
        // may send the delete.
        tapBarrier();
        EXPECT_TRUE(server.requestsTo(path).isEmpty());

        // A refusal tells the server's reason. Without an answer the member's replies are read
        // back: still there (twice, two seconds apart) is the failure, no reading is not sure.
        const QJsonObject held{{QStringLiteral("replyID"), 41}, {QStringLiteral("replyType"), kind.type}};
        const struct
        {
            FakeReply reply;
            FakeReply mine;
            QString told;
        } failing[] = {
            {FakeReply::json(resultBody(QStringLiteral("ERR"))), FakeReply::json(listBody(QStringLiteral("My_Reply"), {held})),
             failure + QStringLiteral("\n사유: ERR")},
            {FakeReply::closeWithoutAnswer(), FakeReply::json(listBody(QStringLiteral("My_Reply"), {held})), failure},
            {FakeReply::closeWithoutAnswer(), FakeReply::closeWithoutAnswer(), QString::fromUtf8(kUnsureWriteText)},
        };
        for (const auto &f : failing) {
            server.route(path, f.reply);
            server.route(kHistoryOwnReplies, f.mine);
            server.clearRequests();
            deleteFirst();
            ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
            // An ERR is an answer and settles the matter at once. Only the two rows without an
            // answer have to wait for the read-back.
            if (f.reply.kind != FakeReply::Kind::Respond) {
                ASSERT_TRUE(waitFor([&] { return !server.requestsTo(kHistoryOwnReplies).isEmpty(); }));
                ASSERT_TRUE(testing_support::waitForAnswers()); // the read-back has told
                // The second look comes kSecondLookMs after the first, and the failure is told
                // only after it, so the wait runs 100 ms past that time.
                settle(WriteReadBack::kSecondLookMs + 100);
            }
            ASSERT_TRUE(waitForDialog(f.told)) << dialogText().toStdString();
            ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
            // In all three rows both replies stay, also where it is not known whether the delete
            // was carried out.
            EXPECT_EQ(history->replies().size(), 2);
            // The call is static, so what it clears does not belong to the page. Each row starts
            // without anything left from the write before.
            WriteReadBack::resetForTesting();
        }

        // Carried out with its answer lost: the member's replies no longer hold it.
        server.route(path, FakeReply::closeWithoutAnswer());
        // The empty list lacks reply 42 as well as 41, yet only the reply being deleted leaves:
        // the page goes from 2 replies to 1, and no dialog tells of a failure.
        server.route(kHistoryOwnReplies, FakeReply::json(listBody(QStringLiteral("My_Reply"), {})));
        deleteFirst();
        ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
        ASSERT_TRUE(waitFor([this] { return history->replies().size() == 1; }));
        settle();
        EXPECT_EQ(dialog(), nullptr) << dialogText().toStdString();
        // The step above used up reply 41, so the page is opened again with both for the delete
        // that is answered.
        open({myReply(41, kind.type, 700 + kind.type), myReply(42, kind.type)});
        showTab(2);

        // The tries above went to the same path, and the count of exactly one request below would
        // include them.
        server.clearRequests();
        server.route(path, FakeReply::json(resultBody(QStringLiteral("SUC"))));
        deleteFirst();
        ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
        ASSERT_TRUE(waitFor([this] { return history->replies().size() == 1; }));
        settle();
        ASSERT_EQ(server.requestsTo(path).size(), 1);
        const fakes::RecordedRequest sent = server.requestsTo(path).first();
        // For type 4 this is textID=704 with replyID=41. A request that mixed in the parent of
        // reply 42 would carry 700.
        EXPECT_EQ(param(sent, QString::fromLatin1(kind.parentKey)), QString::number(700 + kind.type));
        EXPECT_EQ(param(sent, QStringLiteral("replyID")), QStringLiteral("41"));
        EXPECT_EQ(param(sent, QStringLiteral("userNo")), QString::number(kMe));
        ASSERT_EQ(tiles<TileMyReply>().size(), 1);
        EXPECT_EQ(tiles<TileMyReply>().first()->reply().replyID, 42);
    }
}

// Kinds come from their own tables, so one number can stand for several replies: only the one
// deleted leaves (its kind, its parent and its number).
TEST_F(MyHistoryTest, DeletingAReplyLeavesOthersWithTheSameNumber)
{
    server.route(QStringLiteral("/50/07/Del_ToDJ_Reply.asp"), FakeReply::json(resultBody(QStringLiteral("SUC"))));
    // All four share number 41, and the first is deleted. Matching by number alone would remove
    // all of them, number and kind would also take 4/705, and number and parent would also take
    // 6/704 and 9/704. Only the three together leave the other three in place and in order.
    open({myReply(41, 4, 704), myReply(41, 6, 704), myReply(41, 4, 705), myReply(41, 9, 704)});
    showTab(2);
    QTest::mouseClick(tiles<TileMyReply>().first()->deleteButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    ASSERT_TRUE(waitFor([this] { return history->replies().size() == 3; }));
    settle();
    QStringList left;
    for (const TileMyReply *tile : tiles<TileMyReply>())
        left.append(QStringLiteral("%1/%2").arg(tile->reply().replyType).arg(tile->reply().parentID));
    EXPECT_EQ(left, (QStringList{"6/704", "4/705", "9/704"}));
}

// Every tab is there with an empty list, each with its own text.
TEST_F(MyHistoryTest, EmptyTabs)
{
    open({});
    EXPECT_EQ(history->tabs()->titles(), (QStringList{QStringLiteral("채팅"), QStringLiteral("게시글"), QStringLiteral("댓글")}));
    // In the order of the tabs. The chat tab is empty although open sets no list for it.
    const char *texts[] = {"작성한 채팅이 없습니다.", "작성한 게시글이 없습니다.", "작성한 댓글이 없습니다."};
    for (int tab = 0; tab < 3; ++tab) {
        showTab(tab);
        EXPECT_EQ(emptyText(), QString::fromUtf8(texts[tab])) << tab;
    }
}

// A text closed without deleting stays; a saved edit shows on its row; a deleted text leaves.
TEST_F(MyHistoryTest, TextsLeaveOnlyWhenDeleted)
{
    server.route(kDelText, FakeReply::json(resultBody(QStringLiteral("SUC"))));
    server.route(kWriteText, FakeReply::json(resultBody(QStringLiteral("SUC"))));
    open({}, {myText(1, 3), myText(2)});
    showTab(1);
    ASSERT_EQ(tiles<TileMyText>().size(), 2);
    EXPECT_EQ(tiles<TileMyText>().first()->replyCount()->text(), QStringLiteral("0"));
    auto openFirst = [this] {
        QTest::mouseClick(tiles<TileMyText>().first(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([this] { return my_testing::shownTextDialog(window.get()) != nullptr; }));
        settle();
    };
    // Looked up on each use, because a dialog that was closed can still exist, hidden, when the
    // next one is shown.
    auto sheet = [this] { return my_testing::shownTextDialog(window.get()); };

    openFirst();
    QTest::mouseClick(sheet()->closeButton(), Qt::LeftButton);
    // The tile counts as opening until its dialog is done with, so the test waits for that before
    // it clicks the same tile again.
    ASSERT_TRUE(waitFor([this] { return !tiles<TileMyText>().first()->isOpening(); }));
    settle();
    EXPECT_EQ(history->texts().size(), 2);

    // A saved edit shows on its row; the page stays as it is (where it is scrolled to).
    const QPointer<QWidget> page = history->tabs()->page(1);
    ASSERT_FALSE(page.isNull());
    openFirst();
    QTest::mouseClick(sheet()->modifyButton(), Qt::LeftButton);
    sheet()->titleField()->setText(QStringLiteral("새 제목"));
    QTest::mouseClick(sheet()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    // Saving leaves the dialog open, so the test waits until it is no longer busy and then closes
    // it. The new title is looked for in the page's list after that.
    ASSERT_TRUE(waitFor([&] { return !sheet()->isBusy(); }));
    QTest::mouseClick(sheet()->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return history->texts().first().title == QStringLiteral("새 제목"); }));
    settle();
    EXPECT_EQ(tiles<TileMyText>().first()->titleLabel()->text(), QStringLiteral("새 제목"));
    // The QPointer turns null if the old page is deleted, so a page that was built anew fails here
    // even if it lies at the same address.
    EXPECT_EQ(history->tabs()->page(1), page.data());

    openFirst();
    QTest::mouseClick(sheet()->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    ASSERT_TRUE(waitFor([this] { return history->texts().size() == 1; }));
    settle();
    ASSERT_EQ(tiles<TileMyText>().size(), 1);
    // Text 1 was the one opened and deleted, so the row left has to be text 2.
    EXPECT_EQ(tiles<TileMyText>().first()->text().textID, 2);
}

// Without a callback (the my page's preview) a reply has no "삭제" and a text no count and no
// dialog.
TEST_F(MyHistoryTest, TilesWithoutCallbacksAreInert)
{
    auto *host = show<QWidget>([] { return new QWidget; });
    auto *layout = new QVBoxLayout(host);
    // The empty braces pass no callback, and that alone decides what the tile builds.
    auto *reply = new TileMyReply(myReply(1, 4), {});
    auto *text = new TileMyText(myText(1), {});
    layout->addWidget(reply);
    layout->addWidget(text);
    settle();
    // Null means the button was never made, not that it is hidden. The same holds for the count
    // below, which reads "0" on a tile of the history page.
    EXPECT_EQ(reply->deleteButton(), nullptr);
    EXPECT_EQ(text->replyCount(), nullptr);
    // The click lands on the tile itself, as in openFirst, but without a callback it must not
    // bring up a dialog.
    QTest::mouseClick(text, Qt::LeftButton);
    settle();
    EXPECT_EQ(dialog(), nullptr);
}
