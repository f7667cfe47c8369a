#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/routes/route_all_menu_blocked_user.h"
#include "app/routes/route_event_detail.h"
#include "app/services/write_read_back.h"
#include "app/widgets/controls/control_floating_bottom_panel_padding.h"
#include "app/widgets/controls/focus_ring.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/tiles/tile_event.h"
#include "tests/app/widgets/focus_marks.h"
#include "tests/app/widgets/replies/reply_fixture.h"
#include "tests/support/fake_url_launcher.h"
#include "tests/support/late_post.h"
#include "tests/support/long_paste.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/others_text.h"
#include "toolkit/page_route.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleHints>

using namespace reply_testing;
using fakes::FakeReply;

namespace {

const QString kEventReplyList = QStringLiteral("/50/09/GetInfo_VAVEvent_Reply.asp");
const QString kWriteEventReply = QStringLiteral("/50/09/Write_VAVEvent_Reply.asp");
const QString kDeleteEventReply = QStringLiteral("/50/09/Del_VAVEvent_Reply.asp");
const QString kEventOwnReplies = QStringLiteral("/50/08/GetInfo_MyReply.asp");
const QString kView = QStringLiteral("/50/99/Data_ViewCount_Event.asp");
const QString kHiddenUsers = QStringLiteral("/50/08/GetInfo_HideUser.asp");
constexpr int kEvent = 31;

ModelVavEvent event(QString link = QStringLiteral("https://www.example.org/events/31"))
{
    ModelVavEvent made;
    made.eventID = kEvent;
    made.eventType = 1;
    made.title = QStringLiteral("연말 감사 이벤트");
    made.content = QStringLiteral("댓글로 응모해 주세요.");
    made.linkURL = std::move(link);
    return made;
}

// Pages of replies: total replies in all, ten a page, reply n by listener 2000 + n (the
// demo member writes reply 1 when own is set).
FakeReply page(int total, int pageNo, bool own = false)
{
    QList<QJsonObject> rows;
    for (int n = (pageNo - 1) * 10 + 1; n <= std::min(total, pageNo * 10); ++n)
        rows.append(replyJson(n, own && n == 1 ? kMe : 2000 + n));
    return FakeReply::json(listBody(QStringLiteral("Event_Reply"), rows));
}

class EventDetailTest : public ReplyTest
{
public:
    void SetUp() override
    {
        ReplyTest::SetUp();
        serveReplies(13);
        server.route(kWriteEventReply, FakeReply::json(resultBody(QStringLiteral("SUC"))));
        server.route(kDeleteEventReply, FakeReply::json(resultBody(QStringLiteral("SUC"))));
    }
    void serveReplies(int total, bool own = false)
    {
        server.route(kEventReplyList, [total, own](const fakes::RecordedRequest &request) {
            return page(total, request.queryValue(QStringLiteral("page")).toInt(), own);
        });
    }
    RouteEventDetail *showPage(ModelVavEvent shown = event())
    {
        detail = show<RouteEventDetail>([this, shown] { return new RouteEventDetail(context, shown); });
        idle();
        return detail;
    }
    void idle()
    {
        ASSERT_TRUE(waitFor([this] { return !detail->loader().isLoading() && !detail->isBusy(); }));
        settle();
    }
    QList<int> pagesAsked() const
    {
        QList<int> pages;
        for (const fakes::RecordedRequest &request : server.requestsTo(kEventReplyList))
            pages.append(request.queryValue(QStringLiteral("page")).toInt());
        return pages;
    }
    void toEnd()
    {
        QScrollBar *bar = detail->replyScroll()->verticalScrollBar();
        bar->setValue(bar->maximum());
        idle();
    }
    void send(const QString &text)
    {
        detail->input()->setPlainText(text);
        QTest::mouseClick(detail->sendButton(), Qt::LeftButton);
    }

    RouteEventDetail *detail = nullptr;
};

} // namespace

TEST(TileEventBadge, KindsAndUnknownKinds)
{
    const std::pair<int, const char *> kinds[] = {{0, "이벤트"}, {1, "이벤트"}, {2, "공연"}, {3, "공지"}, {4, "이벤트"}};
    for (const auto &[type, text] : kinds)
        EXPECT_EQ(TileEvent::badgeText(type), QString::fromUtf8(text)) << type;
}

// Opening counts one view; ten on the first page may have more, nine end the list; a page
// is asked at the list's exact end only.
TEST_F(EventDetailTest, PagesOfTenAtTheExactEnd)
{
    for (const auto &[total, pages] : {std::pair{13, QList<int>{1, 2}}, std::pair{9, QList<int>{1}}}) {
        SCOPED_TRACE(total);
        server.clearRequests();
        serveReplies(total);
        showPage();
        QScrollBar *bar = detail->replyScroll()->verticalScrollBar();
        bar->setValue(bar->maximum() - 1);
        idle();
        EXPECT_EQ(pagesAsked(), QList<int>{1});
        toEnd();
        toEnd();
        EXPECT_EQ(pagesAsked(), pages);
        EXPECT_EQ(detail->replies().size(), total);
        ASSERT_TRUE(waitFor([this] { return server.requestsTo(kView).size() == 1; }));
        EXPECT_EQ(param(server.requestsTo(kView).first(), QStringLiteral("itemID")), QString::number(kEvent));
    }
}

// A failed further page keeps the rows and is asked again at the next end.
TEST_F(EventDetailTest, AFailedFurtherPageIsAskedAgain)
{
    showPage();
    server.route(kEventReplyList, [](const fakes::RecordedRequest &request) {
        const int pageNo = request.queryValue(QStringLiteral("page")).toInt();
        return pageNo == 2 ? FakeReply::text("down", 500) : page(13, pageNo);
    });
    toEnd();
    EXPECT_EQ(detail->replies().size(), 10);
    EXPECT_TRUE(detail->replyContent()->retryLine()->isVisible());
    serveReplies(13);
    QTest::mouseClick(detail->replyContent()->findChild<QPushButton *>(), Qt::LeftButton);
    idle();
    EXPECT_EQ(pagesAsked(), (QList<int>{1, 2, 2}));
    EXPECT_EQ(detail->replies().size(), 13);
}

// A written reply reloads page 1 only and empties the field; blank text, a refusal and no
// answer send nothing more and keep the text; a second press while one runs is ignored.
TEST_F(EventDetailTest, WritingAReply)
{
    showPage();
    toEnd();
    ASSERT_EQ(detail->replies().size(), 13);
    server.clearRequests();
    send(QStringLiteral("응모합니다"));
    idle();
    EXPECT_EQ(pagesAsked(), QList<int>{1});
    EXPECT_EQ(detail->replies().size(), 10);
    EXPECT_TRUE(detail->input()->toPlainText().isEmpty());
    const fakes::RecordedRequest written = server.requestsTo(kWriteEventReply).first();
    EXPECT_EQ(param(written, QStringLiteral("comment")), QStringLiteral("응모합니다"));
    EXPECT_EQ(param(written, QStringLiteral("eventID")), QString::number(kEvent));

    struct Case
    {
        const char *name;
        QString text;
        std::optional<FakeReply> reply;
        QString message;
    };
    const Case cases[] = {
        {"blank", QStringLiteral("   "), {}, QStringLiteral("댓글을 입력해주세요")},
        {"refused", QStringLiteral("두 번째"), FakeReply::json(resultBody(QStringLiteral("ERR"))), RouteEventDetail::kWriteFailed},
        // Read back from the first page, twice, which does not hold it.
        {"no answer", QStringLiteral("세 번째"), FakeReply::closeWithoutAnswer(), RouteEventDetail::kWriteFailed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        if (c.reply)
            server.route(kWriteEventReply, *c.reply);
        send(c.text);
        const bool readBack = c.reply && c.reply->kind == FakeReply::Kind::CloseWithoutAnswer;
        if (readBack) {
            ASSERT_TRUE(waitFor([this] { return server.requestsTo(kEventReplyList).size() == 1; }));
            lookAgain();
        }
        ASSERT_TRUE(waitForDialog(c.message));
        EXPECT_EQ(!server.requestsTo(kWriteEventReply).isEmpty(), c.reply.has_value());
        EXPECT_EQ(detail->input()->toPlainText(), c.text);
        if (c.reply) {
            ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
        }
        idle();
        EXPECT_EQ(pagesAsked(), readBack ? (QList<int>{1, 1}) : QList<int>{});
    }

    server.clearRequests();
    server.route(kWriteEventReply, FakeReply::json(resultBody(QStringLiteral("SUC"))).delayed(300));
    send(QStringLiteral("한 번만"));
    QTest::mouseClick(detail->sendButton(), Qt::LeftButton);
    idle();
    EXPECT_EQ(server.requestsTo(kWriteEventReply).size(), 1);
}

// A reply whose answer comes after 8 s, past the 5 s wait: the first page is read back, and
// once more a little later when the reply is not there yet. A reply of the member saying it,
// newer than those shown, is the reply, made at once or after the wait: shown, and only what
// was sent leaves the field (what was typed meanwhile stays). The member's identical reply of
// before is not it: the failure is told and the text stays. A page that cannot be read back
// leaves it unknown: the listener is told so, and the next press reads it back before it
// writes. One write reaches the server, though send is pressed again meanwhile.
TEST_F(EventDetailTest, AReplyWhoseAnswerIsLateIsReadBack)
{
    using Commit = testing_support::LateCommit;
    const QString text = QStringLiteral("늦은 답의 응모");
    for (const auto &[commit, name] : testing_support::kLateCommits) {
        SCOPED_TRACE(name);
        QJsonObject earlier = replyJson(1, kMe);
        earlier.insert(QStringLiteral("content"), text);
        QJsonObject made = replyJson(3, kMe);
        made.insert(QStringLiteral("content"), text);
        auto held = std::make_shared<QList<QJsonObject>>(QList<QJsonObject>{replyJson(2, 2002), earlier});
        auto readable = std::make_shared<bool>(true);
        server.route(kEventReplyList, [held, readable](const fakes::RecordedRequest &) {
            return *readable ? FakeReply::json(listBody(QStringLiteral("Event_Reply"), *held)) : FakeReply::closeWithoutAnswer();
        });
        server.route(kWriteEventReply, [held, made, atOnce = commit == Commit::atOnce || commit == Commit::unreadable](const fakes::RecordedRequest &) {
            if (atOnce)
                held->prepend(made);
            return FakeReply::json(resultBody(QStringLiteral("SUC"))).delayed(8000);
        });
        showPage();
        server.clearRequests();
        send(text);
        ASSERT_TRUE(waitFor([this] { return server.requestsTo(kWriteEventReply).size() == 1; }));
        QTest::mouseClick(detail->sendButton(), Qt::LeftButton);
        QString left;
        if (commit == Commit::atOnce) {
            detail->input()->setFocus();
            detail->input()->moveCursor(QTextCursor::End);
            QTest::keyClicks(detail->input(), QStringLiteral(" one more"));
            left = QStringLiteral("one more");
        }
        *readable = commit != Commit::unreadable;
        settle(5000);
        // A reply found reloads the replies at once: more reads may have come by then.
        ASSERT_TRUE(waitFor([this] { return server.requestsTo(kEventReplyList).size() >= 1; }));
        if (commit == Commit::afterTheWait)
            held->prepend(made);
        if (commit == Commit::afterTheWait || commit == Commit::never) {
            lookAgain();
            ASSERT_TRUE(waitFor([this] { return server.requestsTo(kEventReplyList).size() >= 2; }));
        }
        if (commit == Commit::unreadable) {
            ASSERT_TRUE(waitForDialog(QString::fromUtf8(kUnsurePostText)));
            ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
            EXPECT_EQ(detail->input()->toPlainText(), text);
            *readable = true;
            QTest::mouseClick(detail->sendButton(), Qt::LeftButton);
        }
        if (commit != Commit::never) {
            idle();
            EXPECT_EQ(detail->input()->toPlainText(), left);
            EXPECT_EQ(detail->replies().size(), 3);
            EXPECT_EQ(detail->replies().first().content, text);
        } else {
            ASSERT_TRUE(waitForDialog(RouteEventDetail::kWriteFailed));
            ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
            idle();
            EXPECT_EQ(detail->input()->toPlainText(), text);
            EXPECT_EQ(detail->replies().size(), 2);
        }
        EXPECT_EQ(server.requestsTo(kWriteEventReply).size(), 1);
    }
}

// The reply field takes a megabyte paste at once, cut at the cursor to its limit.
TEST_F(EventDetailTest, TheReplyFieldTakesALongPasteCutAtTheCursor)
{
    showPage();
    testing_support::expectLongPasteBounded(detail->input(), RouteEventDetail::kReplyMaxLength);
}

// Signed out the field takes text and send asks to log in; nothing is sent.
TEST_F(EventDetailTest, SendingSignedOutAsksToLogIn)
{
    login.signedIn = false;
    showPage();
    send(QStringLiteral("응모합니다"));
    ASSERT_TRUE(waitForDialog(QStringLiteral("로그인이 필요합니다.")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    EXPECT_EQ(login.loginPages, 1);
    EXPECT_TRUE(server.requestsTo(kWriteEventReply).isEmpty());
    EXPECT_EQ(detail->input()->toPlainText(), QStringLiteral("응모합니다"));
}

// "삭제" only on the own reply while signed in; the question, then the delete and page 1.
TEST_F(EventDetailTest, DeletingTheOwnReply)
{
    serveReplies(5, true);
    login.signedIn = false;
    showPage();
    for (QWidget *row : detail->replyRows())
        EXPECT_EQ(RouteEventDetail::rowDelete(row), nullptr);

    login.signedIn = true;
    showPage();
    const QList<QWidget *> rows = detail->replyRows();
    ASSERT_NE(RouteEventDetail::rowDelete(rows.first()), nullptr);
    EXPECT_EQ(RouteEventDetail::rowDelete(rows.at(1)), nullptr);

    QTest::mouseClick(RouteEventDetail::rowDelete(rows.first()), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("댓글을 삭제할까요?")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("취소")));
    EXPECT_TRUE(server.requestsTo(kDeleteEventReply).isEmpty());

    // A delete without an answer reads the member's replies back: still there (twice, two
    // seconds apart) is a failure, no reading is not sure; either way the reply stays listed.
    const std::pair<FakeReply, QString> unanswered[] = {
        {FakeReply::json(listBody(QStringLiteral("My_Reply"), {QJsonObject{{QStringLiteral("replyID"), 1}, {QStringLiteral("replyType"), 0}}})),
         RouteEventDetail::kDeleteFailed},
        {FakeReply::closeWithoutAnswer(), QString::fromUtf8(kUnsureWriteText)},
    };
    for (const auto &[mine, told] : unanswered) {
        server.clearRequests();
        server.route(kDeleteEventReply, FakeReply::closeWithoutAnswer());
        server.route(kEventOwnReplies, mine);
        QTest::mouseClick(RouteEventDetail::rowDelete(detail->replyRows().first()), Qt::LeftButton);
        ASSERT_TRUE(waitForDialog(QStringLiteral("댓글을 삭제할까요?")));
        ASSERT_TRUE(tapDialogButton(QStringLiteral("삭제")));
        ASSERT_TRUE(waitFor([&] { return !server.requestsTo(kEventOwnReplies).isEmpty(); }));
        ASSERT_TRUE(testing_support::waitForAnswers()); // the read-back has told
        settle(WriteReadBack::kSecondLookMs + 100);
        ASSERT_TRUE(waitForDialog(told)) << dialogText().toStdString();
        EXPECT_FALSE(dialogText().contains(QStringLiteral("APIErrorType")));
        ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
        EXPECT_TRUE(pagesAsked().isEmpty());
        WriteReadBack::resetForTesting();
    }
    // Carried out, its answer lost: the read-back no longer holds it, and the page reloads.
    server.route(kDeleteEventReply, FakeReply::json(resultBody(QStringLiteral("SUC"))).delayed(8000));
    server.route(kEventOwnReplies, FakeReply::json(listBody(QStringLiteral("My_Reply"), {})));
    const qsizetype deletes = server.requestsTo(kDeleteEventReply).size();
    QTest::mouseClick(RouteEventDetail::rowDelete(detail->replyRows().first()), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("댓글을 삭제할까요?")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("삭제")));
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(kDeleteEventReply).size() == deletes + 1; }));
    settle(5100);
    idle();
    EXPECT_EQ(pagesAsked(), QList<int>{1});
    EXPECT_EQ(dialog(), nullptr) << dialogText().toStdString();
    server.clearRequests();

    server.route(kDeleteEventReply, FakeReply::json(resultBody(QStringLiteral("SUC"))));
    QTest::mouseClick(RouteEventDetail::rowDelete(detail->replyRows().first()), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("댓글을 삭제할까요?")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("삭제")));
    idle();
    const fakes::RecordedRequest removed = server.requestsTo(kDeleteEventReply).last();
    EXPECT_EQ(param(removed, QStringLiteral("replyID")), QStringLiteral("1"));
    EXPECT_EQ(pagesAsked(), QList<int>{1});
}

// A report needs a reason (signed out nothing is sent); on "SUC" every reply of the author
// shows as blocked and a tap offers to unblock.
TEST_F(EventDetailTest, ReportingHidesTheAuthorAndUnblockingShowsThemAgain)
{
    server.route(kEventReplyList, FakeReply::json(listBody(QStringLiteral("Event_Reply"), {replyJson(1, 2001), replyJson(2, 2002), replyJson(3, 2001)})));
    server.route(kWriteNotify, FakeReply::json(resultBody(QStringLiteral("SUC"))));
    server.route(kHideUser, FakeReply::json(resultBody(QStringLiteral("SUC"))));
    server.route(kUnhideUser, FakeReply::json(resultBody(QStringLiteral("SUC"))));

    signIn(false);
    login.signedIn = false;
    showPage();
    QTest::mouseClick(detail->replyRows().first(), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("로그인이 필요한 기능입니다.")));
    tapBarrier();
    settle(1000);
    EXPECT_TRUE(server.requestsTo(kWriteNotify).isEmpty());

    signIn(true);
    login.signedIn = true;
    showPage();
    QTest::mouseClick(detail->replyRows().first(), Qt::LeftButton);
    sendReason();
    ASSERT_TRUE(waitFor([this] { return RouteEventDetail::rowText(detail->replyRows().at(2))->text() == RouteEventDetail::kBlockedReply; }));
    const fakes::RecordedRequest report = server.requestsTo(kWriteNotify).first();
    EXPECT_EQ(param(report, QStringLiteral("codeWhere")), QStringLiteral("7"));
    EXPECT_EQ(param(report, QStringLiteral("pid")), QString::number(kEvent));
    EXPECT_EQ(param(report, QStringLiteral("suspectUserNo")), QStringLiteral("2001"));
    EXPECT_EQ(RouteEventDetail::rowText(detail->replyRows().at(1))->text(), toolkit::others_text::isolated(QStringLiteral("댓글 2")));
    if (waitForDialog(QStringLiteral("신고하였습니다.")))
        tapDialogButton(QStringLiteral("확인"));
    idle();

    QTest::mouseClick(detail->replyRows().first(), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("차단을 해제하시겠습니까?")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("차단 해제")));
    ASSERT_TRUE(waitFor([this] { return RouteEventDetail::rowText(detail->replyRows().first())->text() == toolkit::others_text::isolated(QStringLiteral("댓글 1")); }));
}

// The rows follow the hidden users while the page is up: the list read anew on the page
// of hidden users opened over it (a listener hidden on another device) marks that
// listener's replies at once, with no reply asked for again.
TEST_F(EventDetailTest, RowsFollowTheHiddenListReadOverThePage)
{
    server.route(kEventReplyList, FakeReply::json(listBody(QStringLiteral("Event_Reply"), {replyJson(1, 2001), replyJson(2, 2002), replyJson(3, 2001)})));
    server.route(kHiddenUsers, FakeReply::json(R"({"HideUser": [{"hideUserNo": 2001, "hideProtoVer": 2, "hideDispName": "청취자2001"}]})"));
    showPage();
    ASSERT_EQ(RouteEventDetail::rowText(detail->replyRows().first())->text(), toolkit::others_text::isolated(QStringLiteral("댓글 1")));

    toolkit::fireAndForget(window->push(new toolkit::PageRoute([this] { return new RouteAllMenuBlockedUser(context); })), QStringLiteral("test"));
    QWidget *listed = nullptr;
    ASSERT_TRUE(waitFor([&] {
        settle(50);
        listed = window->findChild<QWidget *>(QStringLiteral("blockedUser2001"));
        return listed && listed->isVisible();
    }));
    // Back, as the window's back key goes.
    window->setFocus();
    ASSERT_TRUE(window->maybePop());
    ASSERT_TRUE(waitFor([this] {
        settle(50);
        return window->routes().size() == 1;
    }));

    const QString shown[] = {RouteEventDetail::kBlockedReply, toolkit::others_text::isolated(QStringLiteral("댓글 2")), RouteEventDetail::kBlockedReply};
    ASSERT_EQ(detail->replyRows().size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(RouteEventDetail::rowText(detail->replyRows().at(i))->text(), shown[i]) << i;
    EXPECT_EQ(pagesAsked(), QList<int>{1});
}

// The link opens only as a web address; without a link there is no button.
TEST_F(EventDetailTest, TheEventsLink)
{
    fakes::FakeUrlLauncher browser;
    struct Case
    {
        QString link;
        bool button;
        bool opened;
    };
    const Case cases[] = {
        {QStringLiteral("https://www.example.org/events/31"), true, true},
        {QString(), false, false},
        {QStringLiteral("file:///etc/passwd"), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        browser.launched.clear();
        showPage(event(c.link));
        ASSERT_EQ(detail->linkButton() != nullptr, c.button);
        QTest::mouseClick(detail->picture(), Qt::LeftButton);
        EXPECT_EQ(browser.launched.size(), c.opened ? 1 : 0);
        // The same page asked again within a double click would not be handed on again.
        QElapsedTimer sinceClick;
        sinceClick.start();
        ASSERT_TRUE(testing_support::waitUntil([&] { return sinceClick.elapsed() > QGuiApplication::styleHints()->mouseDoubleClickInterval(); }));
        if (c.button)
            QTest::mouseClick(detail->linkButton(), Qt::LeftButton);
        EXPECT_EQ(browser.launched.size(), c.opened ? 2 : 0);
    }
}

// Space or Enter pressed on the page, the window active, never goes back: the app bar's back
// button holds no focus for them.
TEST_F(EventDetailTest, SpaceAndEnterOnThePageDoNotPressTheBackButton)
{
    showPage();
    QWidget *top = detail->window();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    auto *back = detail->findChild<QAbstractButton *>(QStringLiteral("appBarBack"));
    ASSERT_NE(back, nullptr);
    QSignalSpy pressed(back, &QAbstractButton::clicked);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(top->windowHandle(), key);
        settle();
    }
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_FALSE(back->hasFocus());
}

// The page shown in an active window: the send button ("eventReplySend", blue itself) shows no
// mark of focus, whatever the window gave the focus to; once the keyboard reaches it (Shift+Tab:
// the reply field before it takes Tab as a blank), the theme's ring runs around it, and a
// click on the page puts the ring away.
TEST_F(EventDetailTest, TheSendButtonIsRingedOnlyOnceTheKeyboardReachesIt)
{
    focus_marks::installAppFocusLook();
    showPage();
    QWidget *top = detail->window();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    settle();
    QPushButton *send = detail->sendButton();
    const auto inWindow = [top](const QWidget *widget) { return QRect(widget->mapTo(top, QPoint(0, 0)), widget->size()); };
    EXPECT_EQ(FocusRing::ringed(), nullptr);
    EXPECT_FALSE(focus_marks::ringedAt(top->grab().toImage(), inWindow(send)));

    for (int tabs = 0; tabs < 12 && QApplication::focusWidget() != send; ++tabs) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : top, Qt::Key_Backtab, Qt::ShiftModifier);
        settle();
    }
    ASSERT_EQ(QApplication::focusWidget(), send);
    EXPECT_EQ(FocusRing::ringed(), send);
    EXPECT_TRUE(focus_marks::ringedAt(top->grab().toImage(), inWindow(send)));

    QTest::mouseClick(detail, Qt::LeftButton, {}, QPoint(detail->width() / 2, 70));
    settle();
    EXPECT_EQ(FocusRing::ringed(), nullptr);
    EXPECT_FALSE(focus_marks::ringedAt(top->grab().toImage(), inWindow(send)));
}

// Every reply row shows its whole text in the page's box of replies, with the floating panel
// under the page as on the main screen, whatever the others hold and after the listener's own
// reply joined them: long texts, emoji, line breaks, text that looks like markup, a missing
// name, a row that came with the second page.
TEST_F(EventDetailTest, EveryReplyRowShowsItsWholeTextAboveTheFloatingPanel)
{
    const QStringList contents{
        QStringLiteral("긴 댓글입니다. ").repeated(30),
        QStringLiteral("축하해요 🎉🎄✨"),
        QStringLiteral("첫 줄\n둘째 줄\n\n넷째 줄"),
        QStringLiteral("<b>굵게</b> & <a href=\"x\">링크</a> <br>"),
        QStringLiteral("이름 없는 청취자의 댓글"),
    };
    QList<QJsonObject> listed;
    for (int n = 1; n <= 11; ++n) {
        QJsonObject reply = replyJson(100 + n, 2000 + n);
        reply.insert(QStringLiteral("content"), contents.value(n - 1, QStringLiteral("댓글 %1").arg(n)));
        if (n == 5)
            reply.insert(QStringLiteral("dispName"), QString());
        if (n == 11) // on the second page
            reply.insert(QStringLiteral("content"), QStringLiteral("둘째 쪽의\n댓글 🎈"));
        listed.append(reply);
    }
    server.route(kEventReplyList, [&listed](const fakes::RecordedRequest &request) {
        const int pageNo = request.queryValue(QStringLiteral("page")).toInt();
        return FakeReply::json(listBody(QStringLiteral("Event_Reply"), listed.mid((pageNo - 1) * 10, 10)));
    });
    server.route(kWriteEventReply, [&listed](const fakes::RecordedRequest &request) {
        QJsonObject own = replyJson(500, kMe);
        own.insert(QStringLiteral("content"), param(request, QStringLiteral("comment")));
        listed.prepend(own);
        return FakeReply::json(resultBody(QStringLiteral("SUC")));
    });

    // The player's panel floats under the pages (its size taken from their bottom).
    FloatingBottomPanelController panel;
    show<ControlFloatingBottomPanelPadding>([&] {
        detail = new RouteEventDetail(context, event());
        return new ControlFloatingBottomPanelPadding(panel, detail);
    });
    idle();
    ASSERT_GE(ControlFloatingBottomPanelPadding::of(detail)->metrics().bottomPadding, 100);
    auto *page = detail->findChild<FastScrollArea *>(QStringLiteral("eventDetailScroll"));
    ASSERT_NE(page, nullptr);

    // Each row in turn brought to the top of the box: its text shows whole.
    const auto expectEveryTextShown = [&] {
        toEnd();
        const QList<QWidget *> rows = detail->replyRows();
        ASSERT_EQ(rows.size(), listed.size());
        page->ensureWidgetVisible(detail->replyContent(), 0, 0);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            QLabel *text = RouteEventDetail::rowText(rows.at(i));
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(), toolkit::others_text::isolated(listed.at(i).value(QStringLiteral("content")).toString()));
            detail->replyScroll()->ensureWidgetVisible(rows.at(i), 0, 0);
            EXPECT_EQ(text->visibleRegion().boundingRect(), text->rect()) << "the text is cut";
            EXPECT_GE(text->height(), text->heightForWidth(text->width())) << "the text is squeezed";
        }
    };
    expectEveryTextShown();
    send(QStringLiteral("저도 응모합니다\n잘 부탁드려요"));
    idle();
    expectEveryTextShown();
}
