#include "app/apis/api_base.h"
#include "app/controllers/controller_route_one_to_one_ask.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_goto.h"
#include "app/navigation/outside_open.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/routes/route_cs_center.h"
#include "app/routes/route_faq.h"
#include "app/routes/route_one_to_one_ask.h"
#include "app/routes/route_one_to_one_list.h"
#include "app/services/post_read_back.h"
#include "app/services/write_read_back.h"
#include "app/widgets/controls/focus_ring.h"
#include "app/widgets/cs/answer_rich_text.h"
#include "app/widgets/dialogs/dialog_nobutton.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/counted_line_edit.h"
#include "app/widgets/kit/counted_text_edit.h"
#include "app/widgets/kit/expandable_row.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "platform/platform_services.h"
#include "platform/url_launcher.h"
#include "testkit/fake_http_server.h"
#include "tests/app/routes/fake_server_state.h"
#include "tests/app/routes/ui_shell.h"
#include "tests/app/widgets/focus_marks.h"
#include "tests/support/fake_sign_in.h"
#include "tests/support/fake_url_launcher.h"
#include "tests/support/late_post.h"
#include "tests/support/long_paste.h"
#include "tests/support/reachability.h"
#include "tests/support/scripted_opener.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::UiShell;
using testing_support::waitUntil;

namespace {

constexpr auto kFaq = "/mobile/cs/GetInfo_CS_Faq.asp";
constexpr auto kFaqViews = "/50/99/Data_ViewCount_FAQ.asp";
constexpr auto kQuestions = "/mobile/cs/GetInfo_CS.asp";
constexpr auto kWrite = "/mobile/cs/SetInfo_CS.asp";
constexpr auto kDelete = "/mobile/cs/Del_CS.asp";

using testing_support::showsText;

QByteArray faqOf(int count)
{
    QByteArray entries;
    for (int id = 1; id <= count; ++id)
        entries += (id > 1 ? "," : "") + QStringLiteral(R"({"itemID": %1, "question": "질문 %1", "answer": "답변 %1\n둘째 줄"})").arg(id).toUtf8();
    return R"({"CS_FAQ": [)" + entries + "]}";
}

// Plain answer text as a span: a link of type none with that label.
ModelGotoLink plain(const QString &text)
{
    return ModelGotoLink::fromRawText(text);
}

TEST(AnswerText, RunsOfLineBreaksBecomeOneBreakEach)
{
    const struct
    {
        const char *answer;
        const char *shown;
    } cases[] = {
        {"a\r\nb", "a\nb"},       // one CR LF: one break
        {"a\r\n\r\nb", "a\n\nb"}, // two: an empty line
        {"a\n\nb", "a\nb"},       // two LF: still one break
        {"a\n\n\nb", "a\n\nb"},   // three: an empty line
        {"a\rb\r\r\r\rc", "a\nb\n\nc"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(answertext::normalizedBreaks(QString::fromUtf8(c.answer)), QString::fromUtf8(c.shown));
    }
}

TEST(AnswerText, ImageMarksSplitTheAnswerIntoBlocksAndPictures)
{
    const QList<answertext::Block> blocks =
        answertext::blocks(QStringLiteral("#(img:https://img.test/a.png)본문 #(img:http://img.test/b.png)#(img:file:///etc/passwd)끝"));
    ASSERT_EQ(blocks.size(), 6);
    EXPECT_FALSE(blocks[0].picture); // the empty text before the first mark
    EXPECT_TRUE(blocks[0].spans.isEmpty());
    EXPECT_TRUE(blocks[1].picture);
    EXPECT_EQ(blocks[1].address, QStringLiteral("https://img.test/a.png"));
    EXPECT_EQ(blocks[2].spans, QList<ModelGotoLink>{plain(QStringLiteral("본문 "))});
    EXPECT_TRUE(blocks[3].picture);
    // The empty text between the adjacent marks; a picture that is no web page's is not shown.
    EXPECT_FALSE(blocks[4].picture);
    EXPECT_TRUE(blocks[4].spans.isEmpty());
    EXPECT_FALSE(blocks[5].picture);
    EXPECT_EQ(blocks[5].spans, QList<ModelGotoLink>{plain(QStringLiteral("끝"))});
}

TEST(AnswerText, SpansAreEscapedAndOnlyLinksAreBlueAnchors)
{
    const struct
    {
        const char *raw;
        GotoLinkType type;
        bool anchored;
        const char *shows;
    } cases[] = {
        {"#(자주 묻는 질문/goto:?screen=faq)", GotoLinkType::faqLink, true, "자주 묻는 질문"},
        {"#(홈페이지/https://www.example.org/help)", GotoLinkType::external, true, "홈페이지"},
        {"그냥 글", GotoLinkType::none, false, "그냥 글"},
        {"<b>굵게</b> & \"따옴표\"", GotoLinkType::none, false, "&lt;b&gt;굵게&lt;/b&gt; &amp; &quot;따옴표&quot;"},
        {"#(파일/file:///etc/hosts)", GotoLinkType::none, false, "파일"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.raw);
        const ModelGotoLink link = ModelGotoLink::fromRawText(QString::fromUtf8(c.raw));
        EXPECT_EQ(link.type(), c.type);
        const QString html = generateTextSpan(link, 3);
        EXPECT_TRUE(html.contains(QString::fromUtf8(c.shows))) << html.toStdString();
        EXPECT_EQ(html.contains(QStringLiteral("href=\"span:3\"")), c.anchored);
        EXPECT_EQ(html.contains(QStringLiteral("#007FE1"), Qt::CaseInsensitive), c.anchored);
        EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
    }
}

TEST(AnswerText, ATapOnALinkedSpanGivesItsLink)
{
    const QList<ModelGotoLink> spans{plain(QStringLiteral("앞 ")),
                                     ModelGotoLink::fromRawText(QStringLiteral("#(이벤트/goto:?screen=event&id=31)"))};
    QList<ModelGotoLink> tapped;
    QLabel *block = generateRichText(spans, [&](const ModelGotoLink &link) { tapped.append(link); });
    Q_EMIT block->linkActivated(QStringLiteral("span:1"));
    Q_EMIT block->linkActivated(QStringLiteral("span:7")); // no such span
    Q_EMIT block->linkActivated(QStringLiteral("https://elsewhere.test"));
    EXPECT_EQ(tapped, QList<ModelGotoLink>{spans[1]});
    EXPECT_FALSE(block->openExternalLinks());
    delete block;
}

TEST(AnswerText, TheQuestionShowsUpToTheDeviceData)
{
    const struct
    {
        const char *question;
        const char *shown;
    } cases[] = {
        {"소리가 끊겨요\n\n##########UserInfo##########\ndeviceType: 3\nappVer: 100", "소리가 끊겨요"},
        {"마커 없음", "마커 없음"},
        {"a\n\n##########UserInfo##########\ndeviceType: 1\n\n##########UserInfo##########\ndeviceType: 2", "a"},
        {"##########UserInfo########## 만 있음", "##########UserInfo########## 만 있음"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(answertext::questionText(QString::fromUtf8(c.question)), QString::fromUtf8(c.shown));
    EXPECT_EQ(RouteOneToOneAskController::majorVersion(QStringLiteral("10.0.19045")), 10);
    EXPECT_EQ(RouteOneToOneAskController::majorVersion(QStringLiteral("6")), 6);
}

// The customer-service screens on the main screen's navigator against a fake server on
// 127.0.0.1, a signed-in member 10001 unless a test signs out.
class CsScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(state.listening);
        AuthManager::setUserNo(10001);
        platform::installUrlLauncher(&launcher);
    }
    void TearDown() override
    {
        shell.manager.returnToFirstNavigator();
        shell.settle();
        platform::installUrlLauncher(nullptr);
    }

    toolkit::AppContext context()
    {
        toolkit::AppContext services = shell.manager.appContext();
        services.provide<SignInService>(&signIn);
        return services;
    }
    template<typename Screen>
    Screen *open()
    {
        const toolkit::AppContext services = context();
        toolkit::fireAndForget(shell.main->navigator()->push(new toolkit::PageRoute([services] { return new Screen(services); })),
                               QStringLiteral("test"));
        shell.settle();
        return top<Screen>();
    }
    template<typename Screen>
    Screen *top() const
    {
        auto *route = qobject_cast<toolkit::PageRoute *>(shell.main->navigator()->currentRoute());
        return route ? qobject_cast<Screen *>(route->page()) : nullptr;
    }
    RouteOneToOneAsk *form() const
    {
        auto *route = qobject_cast<toolkit::PageRoute *>(shell.root->currentRoute());
        return route ? qobject_cast<RouteOneToOneAsk *>(route->page()) : nullptr;
    }
    void tap(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        shell.settle();
    }
    // Waits, virtual time standing still so that no request times out, until done; then lets
    // what follows on the screen settle.
    bool arrives(const std::function<bool()> &done)
    {
        const bool arrived = waitUntil(done);
        shell.settle();
        return arrived;
    }
    bool loaded(AsyncContent *content)
    {
        return arrives([content] { return content->state() != LoadState::loading; });
    }
    bool messageArrives()
    {
        return arrives([this] { return qobject_cast<OnebuttonDialog *>(shell.modalContent()) != nullptr; });
    }
    // Closes the one-button message on top, answering whether it said text.
    bool closeMessage(const QString &text)
    {
        auto *message = shell.shownModal<OnebuttonDialog>();
        if (!message)
            return false;
        const bool said = showsText(message, text);
        message->button()->click();
        shell.settle();
        return said;
    }
    void answer(const char *path, const QByteArray &json) { server.route(QString::fromLatin1(path), fakes::FakeReply::json(json)); }
    qsizetype requestsTo(const char *path) const { return server.requestsTo(QString::fromLatin1(path)).size(); }

    testing_support::FakeServerState state;
    fakes::FakeHttpServer &server = state.server;
    fakes::FakeUrlLauncher launcher;
    testing_support::FakeSignIn signIn;
    UiShell shell;
};

TEST_F(CsScreens, TheCentreOpensThePrivacyPageAndCopiesTheHelpDeskAddress)
{
    auto *centre = open<RouteCSCenter>();
    ASSERT_NE(centre, nullptr);
    tap(centre->privacyRow());
    ASSERT_EQ(launcher.launched.size(), 1);
    EXPECT_EQ(launcher.launched.first().path(), QStringLiteral("/mobile/policy/privacy.asp"));
    EXPECT_EQ(launcher.launched.first().host(), server.origin().host());

    EXPECT_TRUE(showsText(centre->emailRow(), QStringLiteral("help@desk.test")));
    tap(centre->emailRow());
    EXPECT_NE(shell.shownModal<NobuttonDialog>(), nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("help@desk.test"));
}

// With no browser the system's opener fails: the listener is told that the page could not be
// opened, and the log gets one line of the opener's twenty.
TEST_F(CsScreens, APageNothingCanOpenIsToldAndLoggedInOneLine)
{
    testing_support::FailingSystemOpener opener;
    testing_support::LogCapture log;
    auto *centre = open<RouteCSCenter>();
    ASSERT_NE(centre, nullptr);
    tap(centre->privacyRow());
    ASSERT_TRUE(messageArrives());
    EXPECT_TRUE(closeMessage(outside::kPageNotOpened));
    EXPECT_TRUE(opener.opened().endsWith("/mobile/policy/privacy.asp")) << opener.opened().toStdString();
    const QStringList lines = log.plainLines().filter(QLatin1String(testing_support::FailingSystemOpener::kLineEnd));
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.first().contains(QStringLiteral("/mobile/policy/privacy.asp")));
    EXPECT_TRUE(launcher.launched.isEmpty());
}

TEST_F(CsScreens, EachOpeningOfAnEntryCountsOneViewAndAFailedListOffersRetry)
{
    server.route(QString::fromLatin1(kFaq), fakes::FakeReply::closeWithoutAnswer());
    auto *faq = open<RouteFaq>();
    ASSERT_TRUE(loaded(faq->content()));
    EXPECT_EQ(faq->content()->state(), LoadState::error);

    answer(kFaq, faqOf(3));
    faq->content()->retryButton()->click();
    ASSERT_TRUE(arrives([&] { return faq->rows().size() == 3; }));
    for (const ExpandableRow *row : faq->rows())
        EXPECT_FALSE(row->isExpanded());
    ExpandableRow *second = faq->rows().at(1);
    EXPECT_TRUE(showsText(second, QStringLiteral("Q. 질문 2")));
    tap(second->header()); // open
    tap(second->header()); // close: counts nothing
    tap(second->header()); // open again
    ASSERT_TRUE(arrives([&] { return requestsTo(kFaqViews) >= 2; }));
    shell.settle(200);
    const auto views = server.requestsTo(QString::fromLatin1(kFaqViews));
    ASSERT_EQ(views.size(), 2);
    for (const auto &view : views)
        EXPECT_EQ(view.queryValue(QStringLiteral("itemID")), QStringLiteral("2"));
}

TEST_F(CsScreens, AFaqLinkOpensItsEntryOnTopAndIsClearedOnceTheListIsThere)
{
    GotoManager &links = shell.manager.providers().gotoManager();
    answer(kFaq, faqOf(30));
    const struct
    {
        const char *link;
        int open; // -1: none
        bool scrolled;
    } cases[] = {
        {"goto:?screen=faq&id=9", 8, true},
        {"goto:?screen=faq&id=1", 0, false},    // the first entry: open, no scrolling
        {"goto:?screen=faq&id=99", -1, false},  // no such entry
        {"goto:?screen=event&id=9", -1, false}, // another screen's link stays for it
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        links.gotoParse(QString::fromLatin1(c.link));
        auto *faq = open<RouteFaq>();
        ASSERT_TRUE(arrives([&] { return faq->rows().size() == 30; }));
        shell.settle();
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(faq->rows().at(i)->isExpanded(), i == c.open) << i;
        EXPECT_EQ(faq->scrollArea()->verticalScrollBar()->value() > 0, c.scrolled);
        if (c.scrolled) {
            EXPECT_EQ(faq->scrollArea()->verticalScrollBar()->value(), faq->rows().at(c.open)->y());
        }
        EXPECT_EQ(links.link().isEmpty(), links.screen() != QLatin1String("event"));
        EXPECT_EQ(requestsTo(kFaqViews), 0); // an entry that starts open counts nothing
        shell.main->navigator()->pop();
        shell.settle();
        links.clear();
    }
}

// An entry too near the end to reach the top leaves the list at its end, and the list no
// longer follows it: opening and closing other entries leaves the list where it stands.
TEST_F(CsScreens, AFaqLinkToAnEntryNearTheEndLetsTheListGoAfterwards)
{
    GotoManager &links = shell.manager.providers().gotoManager();
    answer(kFaq, faqOf(30));
    links.gotoParse(QStringLiteral("goto:?screen=faq&id=29"));
    auto *faq = open<RouteFaq>();
    ASSERT_TRUE(arrives([&] { return faq->rows().size() == 30; }));
    shell.settle();
    QScrollBar *bar = faq->scrollArea()->verticalScrollBar();
    ASSERT_TRUE(faq->rows().at(28)->isExpanded());
    ASSERT_GT(bar->value(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_GT(faq->rows().at(28)->y(), bar->value());

    ExpandableRow *above = faq->rows().at(26);
    for (const bool open : {true, false}) {
        const int before = bar->value();
        tap(above->header());
        shell.settle();
        ASSERT_EQ(above->isExpanded(), open);
        EXPECT_EQ(bar->value(), before) << (open ? "opened" : "closed");
    }
    links.clear();
}

TEST_F(CsScreens, ASignedOutListenerIsAskedToLogInBeforeTheQuestions)
{
    answer(kQuestions, R"({"My_CS_List": []})");
    signIn.signedIn = false;
    auto *centre = open<RouteCSCenter>();
    tap(centre->questionsRow());
    auto *question = shell.shownModal<TwobuttonDialog>();
    ASSERT_NE(question, nullptr);
    question->secondButton()->click(); // "취소"
    shell.settle();
    EXPECT_NE(top<RouteCSCenter>(), nullptr);
    EXPECT_EQ(requestsTo(kQuestions), 0);

    signIn.signedIn = true;
    tap(centre->questionsRow());
    auto *list = top<RouteOneToOneList>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(loaded(list->content()));
    EXPECT_EQ(list->content()->state(), LoadState::empty);
    EXPECT_EQ(server.requestsTo(QString::fromLatin1(kQuestions)).first().queryValue(QStringLiteral("userNo")), QStringLiteral("10001"));

    // Without a member number nothing is asked for.
    AuthManager::setUserNo(0);
    list->content()->retryButton()->click();
    shell.settle();
    EXPECT_EQ(list->content()->state(), LoadState::error);
    EXPECT_EQ(requestsTo(kQuestions), 1);
}

// In an active window, as on the listener's desktop, after the keyboard has moved the focus
// once: the question list opened by a click gives "문의하기" no focus and draws no mark of
// focus around it; Tab then reaches it and rings it; back on the centre by a click, no button
// holds the focus either.
TEST_F(CsScreens, TheQuestionListOpenedByAClickShowsNoFocusMark)
{
    focus_marks::installAppFocusLook();
    answer(kQuestions, R"({"My_CS_List": []})");
    signIn.signedIn = true;
    shell.manager.show();
    shell.manager.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.manager));
    auto *centre = open<RouteCSCenter>();
    QTest::keyClick(&shell.manager, Qt::Key_Tab);
    shell.settle();

    tap(centre->questionsRow());
    auto *list = top<RouteOneToOneList>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(loaded(list->content()));
    EXPECT_FALSE(qobject_cast<QAbstractButton *>(QApplication::focusWidget())) << reachability::describe(QApplication::focusWidget()).toStdString();
    EXPECT_EQ(FocusRing::ringed(), nullptr);
    QPushButton *ask = list->askButton();
    EXPECT_EQ(focus_marks::bluePixels(ask->grab().toImage(), ask->rect()), 0) << "a mark of focus on "
                                                                              << UiShell::saveGrab(ask, QStringLiteral("ask_button_focus")).toStdString();

    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &shell.manager, Qt::Key_Tab);
    shell.settle();
    EXPECT_EQ(FocusRing::ringed(), ask);

    // Back to the centre by a click: none of its buttons takes the focus the list had.
    tap(list->findChild<QWidget *>(QStringLiteral("appBarBack")));
    shell.settle();
    ASSERT_EQ(top<RouteCSCenter>(), centre);
    EXPECT_FALSE(qobject_cast<QAbstractButton *>(QApplication::focusWidget())) << reachability::describe(QApplication::focusWidget()).toStdString();
    EXPECT_EQ(FocusRing::ringed(), nullptr);
}

TEST_F(CsScreens, QuestionsShowTheirStateTextAndAnswerWhoseLinksAreFollowed)
{
    answer(kQuestions, R"json({"My_CS_List": [
        {"itemID": 1, "csStatus": 1, "title": "답변 받음", "question": "본문\n\n##########UserInfo##########\ndeviceType: 3",
         "answer": "안내\r\n#(홈페이지/https://www.example.org/help) #(파일/file:///etc/hosts)"},
        {"itemID": 2, "csStatus": 0, "title": "대기 0", "question": "q", "answer": "x"},
        {"itemID": 3, "csStatus": 2, "title": "대기 2", "question": "q", "answer": "x"}]})json");
    auto *list = open<RouteOneToOneList>();
    ASSERT_TRUE(arrives([&] { return list->rows().size() == 3; }));
    const QStringList states{QStringLiteral("답변완료"), QStringLiteral("대기"), QStringLiteral("대기")};
    for (int i = 0; i < 3; ++i) {
        ExpandableRow *row = list->rows().at(i);
        EXPECT_EQ(row->findChild<QLabel *>(QStringLiteral("questionState"))->text(), states.at(i));
        EXPECT_EQ(row->findChild<QWidget *>(QStringLiteral("answerBox")) != nullptr, i == 0);
    }
    EXPECT_EQ(list->rows().at(0)->findChild<QLabel *>(QStringLiteral("questionText"))->text(), QStringLiteral("본문"));

    auto *text = list->rows().at(0)->findChild<QLabel *>(QStringLiteral("answerText0"));
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->text().contains(QStringLiteral("file:")));
    Q_EMIT text->linkActivated(QStringLiteral("span:1")); // the web page
    EXPECT_EQ(launcher.launched, QList<QUrl>{QUrl(QStringLiteral("https://www.example.org/help"))});
    list->followAnswerLink(ModelGotoLink::fromRawText(QStringLiteral("#(파일/file:///etc/hosts)")));
    EXPECT_EQ(launcher.launched.size(), 1);
}

// A refusal says so with the server's reason. Without an answer the member's questions are
// read back: gone is deleted; still there (twice, two seconds apart) is the failure; no
// reading is not sure. The list is left only when the question is gone.
TEST_F(CsScreens, ADeletionReturnsToTheCentreOnlyWhenTheServerTookIt)
{
    struct Server
    {
        bool made = false;       // the question is gone
        bool sent = false;       // the deletion reached the server
        bool unreadable = false; // the questions cannot be read after it
    };
    const QString failed = QStringLiteral("삭제에 실패하였습니다.\n잠시 후 다시 시도해 주십시오.");
    const struct
    {
        const char *name;
        fakes::FakeReply reply;
        bool made;
        bool unreadable;
        QString told;
    } cases[] = {
        {"refused", fakes::FakeReply::json(R"({"Result": "ERR"})"), false, false, failed + QStringLiteral("\n사유: ERR")},
        {"no reply, still listed", fakes::FakeReply::closeWithoutAnswer(), false, false, failed},
        {"no reply, nothing readable", fakes::FakeReply::closeWithoutAnswer(), false, true, QString::fromUtf8(kUnsureWriteText)},
        {"no reply, carried out", fakes::FakeReply::closeWithoutAnswer(), true, false, QStringLiteral("삭제하였습니다.")},
        {"taken", fakes::FakeReply::json(R"({"Result": "SUC"})"), true, false, QStringLiteral("삭제하였습니다.")},
    };
    open<RouteCSCenter>();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteReadBack::resetForTesting();
        auto held = std::make_shared<Server>();
        held->unreadable = c.unreadable;
        server.route(QString::fromLatin1(kQuestions), [held](const fakes::RecordedRequest &) {
            if (held->sent && held->unreadable)
                return fakes::FakeReply::closeWithoutAnswer();
            return fakes::FakeReply::json(held->made ? R"({"My_CS_List": []})"
                                                     : R"({"My_CS_List": [{"itemID": 7, "csStatus": 0, "title": "지울 문의", "question": "q"}]})");
        });
        server.route(QString::fromLatin1(kDelete), [held, c](const fakes::RecordedRequest &) {
            held->sent = true;
            held->made = held->made || c.made;
            return c.reply;
        });
        tap(top<RouteCSCenter>()->questionsRow());
        auto *list = top<RouteOneToOneList>();
        ASSERT_TRUE(arrives([&] { return list->rows().size() == 1; }));
        list->rows().first()->setExpanded(true);
        tap(list->rows().first()->findChild<QWidget *>(QStringLiteral("deleteQuestion")));
        auto *asking = shell.shownModal<TwobuttonDialog>();
        ASSERT_NE(asking, nullptr);
        EXPECT_TRUE(showsText(asking, QStringLiteral("다음 1:1 문의를 삭제하시겠습니까?\n\"지울 문의\"")));
        asking->firstButton()->click();
        ASSERT_TRUE(testing_support::waitForAnswers());
        shell.settle(WriteReadBack::kSecondLookMs + 100); // past a read-back's second look
        ASSERT_TRUE(messageArrives());
        EXPECT_TRUE(closeMessage(c.told));
        const auto sent = server.requestsTo(QString::fromLatin1(kDelete)).last();
        EXPECT_EQ(sent.queryValue(QStringLiteral("itemID")), QStringLiteral("7"));
        EXPECT_EQ(sent.queryValue(QStringLiteral("userNo")), QStringLiteral("10001"));
        EXPECT_EQ(top<RouteCSCenter>() != nullptr, c.made);
        if (!c.made) {
            shell.main->navigator()->pop();
            shell.settle();
        }
    }
}

// Both fields of the question take a megabyte paste at once, cut at the cursor to their limits.
TEST_F(CsScreens, TheQuestionsFieldsTakeALongPasteCutAtTheCursor)
{
    toolkit::fireAndForget(shell.root->push(new toolkit::PageRoute([] { return new RouteOneToOneAsk; })), QStringLiteral("test"));
    shell.settle();
    RouteOneToOneAsk *ask = form();
    ASSERT_NE(ask, nullptr);
    const std::pair<QWidget *, int> fields[] = {{ask->titleField(), RouteOneToOneAsk::kTitleLength},
                                                {ask->bodyField(), RouteOneToOneAsk::kBodyLength}};
    for (const auto &[field, limit] : fields) {
        SCOPED_TRACE(limit);
        testing_support::expectLongPasteBounded(field, limit);
    }
}

TEST_F(CsScreens, TheFormAsksForTitleThenTextAndSendsOneQuestionAtATime)
{
    answer(kQuestions, R"({"My_CS_List": []})");
    auto *list = open<RouteOneToOneList>();
    ASSERT_TRUE(loaded(list->content()));
    toolkit::fireAndForget(shell.root->push(new toolkit::PageRoute([] { return new RouteOneToOneAsk; })), QStringLiteral("test"));
    shell.settle();
    RouteOneToOneAsk *ask = form();
    ASSERT_NE(ask, nullptr);
    EXPECT_TRUE(showsText(ask, QStringLiteral("help@desk.test")));

    ask->bodyField()->setPlainText(QStringLiteral("본문만"));
    tap(ask->sendButton());
    EXPECT_TRUE(closeMessage(QStringLiteral("제목을 작성해주세요.")));
    ask->titleField()->setText(QStringLiteral("   ")); // blanks count as a title
    ask->bodyField()->clear();
    tap(ask->sendButton());
    EXPECT_TRUE(closeMessage(QStringLiteral("내용을 작성해주세요.")));
    EXPECT_EQ(requestsTo(kWrite), 0);

    // Refused: both fields keep their text and the form may send again.
    server.route(QString::fromLatin1(kWrite), fakes::FakeReply::json(R"({"Result": "ERR"})"));
    ask->titleField()->setText(QStringLiteral("재생 문의"));
    ask->bodyField()->setPlainText(QStringLiteral("소리가 안 나요"));
    tap(ask->sendButton());
    ASSERT_TRUE(messageArrives());
    EXPECT_TRUE(closeMessage(QStringLiteral("전송에 실패하였습니다.\n이메일로 문의해주세요.")));
    EXPECT_EQ(ask->titleField()->text(), QStringLiteral("재생 문의"));
    EXPECT_EQ(ask->bodyField()->toPlainText(), QStringLiteral("소리가 안 나요"));
    EXPECT_FALSE(ask->isBusy());
    EXPECT_EQ(requestsTo(kWrite), 1);

    // Taken: a second press while it runs sends nothing; the message closes the form and
    // the list shows what was written.
    server.route(QString::fromLatin1(kWrite), fakes::FakeReply::json(R"({"Result": "SUC"})"));
    answer(kQuestions, R"({"My_CS_List": [{"itemID": 9, "csStatus": 0, "title": "재생 문의", "question": "소리가 안 나요"}]})");
    ask->sendButton()->click();
    ask->sendButton()->click();
    ASSERT_TRUE(messageArrives());
    EXPECT_EQ(requestsTo(kWrite), 2);
    EXPECT_TRUE(ask->isBusy());
    EXPECT_TRUE(ask->bodyField()->toPlainText().isEmpty());
    EXPECT_EQ(ask->titleField()->text(), QStringLiteral("재생 문의"));
    const auto sent = server.requestsTo(QString::fromLatin1(kWrite)).last();
    EXPECT_EQ(sent.queryValue(QStringLiteral("userNo")), QStringLiteral("10001"));
    EXPECT_EQ(sent.queryValue(QStringLiteral("osVer")), QString::number(RouteOneToOneAskController::majorVersion(AuthManager::osVer())));
    EXPECT_EQ(sent.queryValue(QStringLiteral("appVer")), QString::number(AuthManager::appVer().toInt()));
    EXPECT_TRUE(closeMessage(QStringLiteral("문의글을 전송하였습니다.")));
    EXPECT_EQ(form(), nullptr);
    ASSERT_TRUE(arrives([&] { return list->rows().size() == 1; }));
}

} // namespace

namespace {

// A question with apostrophes whose answer comes late (after 8 s, past the 5 s wait) or never
// (the connection closes unanswered): the member's questions, read before it was sent, are read back (the
// server keeps the device's data under the text), and once more a little later when it is not
// there yet; the same question asked before is not taken for it. Made at once or after the
// wait, the form says it was sent and closes; typed on meanwhile, it keeps what was typed and
// stays. Not made, it tells the failure and keeps both fields. Questions that cannot be read
// back leave it unknown: the listener is told so, and the next press, also from the form
// opened again, reads them back before it sends. One question reaches the server, though send is pressed again meanwhile (the network
// layer itself sends a request once more whose connection closed unanswered).
TEST_F(CsScreens, AQuestionWhoseAnswerIsLateIsReadBack)
{
    using Commit = testing_support::LateCommit;
    // The server holds a question as it went on the wire: a straight apostrophe as "‘".
    const QString title = QStringLiteral("재생 문의 it's");
    const QString body = QStringLiteral("소리가 'mute'로 나요");
    const QJsonObject made{{QStringLiteral("itemID"), 6},
                           {QStringLiteral("title"), QStringLiteral("재생 문의 it‘s")},
                           {QStringLiteral("question"), QStringLiteral("소리가 ‘mute‘로 나요\n\n##########UserInfo##########\ndeviceType: 3")}};
    for (const auto &[commit, name] : testing_support::kLateCommits) {
        SCOPED_TRACE(name);
        server.clearRequests();
        auto held = std::make_shared<QJsonArray>(
            QJsonArray{QJsonObject{{QStringLiteral("itemID"), 5}, {QStringLiteral("title"), made.value(QStringLiteral("title"))}, {QStringLiteral("question"), QStringLiteral("소리가 ‘mute‘로 나요")}}});
        auto readable = std::make_shared<bool>(true);
        server.route(QString::fromLatin1(kWrite), [held, made, c = commit](const fakes::RecordedRequest &) {
            if (c == Commit::never)
                return fakes::FakeReply::closeWithoutAnswer();
            if (c == Commit::atOnce || c == Commit::unreadable)
                held->prepend(made);
            return fakes::FakeReply::json(R"({"Result": "SUC"})").delayed(8000);
        });
        server.route(QString::fromLatin1(kQuestions), [held, readable](const fakes::RecordedRequest &) {
            if (!*readable)
                return fakes::FakeReply::closeWithoutAnswer();
            return fakes::FakeReply::json(QJsonDocument(QJsonObject{{QStringLiteral("My_CS_List"), *held}}).toJson(QJsonDocument::Compact));
        });
        toolkit::fireAndForget(shell.root->push(new toolkit::PageRoute([] { return new RouteOneToOneAsk; })), QStringLiteral("test"));
        shell.settle();
        QPointer<RouteOneToOneAsk> ask = form();
        ASSERT_NE(ask, nullptr);
        ask->titleField()->setText(title);
        ask->bodyField()->setPlainText(body);
        tap(ask->sendButton());
        ASSERT_TRUE(arrives([&] { return requestsTo(kWrite) >= 1; }));
        tap(ask->sendButton());
        if (commit == Commit::atOnce) {
            ask->bodyField()->setFocus();
            ask->bodyField()->moveCursor(QTextCursor::End);
            QTest::keyClicks(ask->bodyField(), QStringLiteral(" thanks"));
        }
        *readable = commit != Commit::unreadable;
        if (commit != Commit::never)
            shell.settle(5000);
        // Read once before the write, and once after its answer's wait.
        ASSERT_TRUE(arrives([&] { return requestsTo(kQuestions) >= 2; }));
        if (commit == Commit::afterTheWait)
            held->prepend(made);
        if (commit == Commit::afterTheWait || commit == Commit::never) {
            ASSERT_TRUE(testing_support::waitForAnswers([this] { shell.settle(0); }));
            shell.settle(int(PostReadBack::kSecondLookMs));
            ASSERT_TRUE(arrives([&] { return requestsTo(kQuestions) == 3; }));
        }
        if (commit == Commit::unreadable) {
            ASSERT_TRUE(messageArrives());
            EXPECT_TRUE(closeMessage(QString::fromUtf8(kUnsurePostText)));
            EXPECT_EQ(ask->bodyField()->toPlainText(), body);
            // The doubt is the member's, not the form's: left and opened again, the same
            // question is read back first, found there and not written again.
            shell.root->pop();
            shell.settle(500);
            ASSERT_TRUE(arrives([&] { return form() != ask; }));
            toolkit::fireAndForget(shell.root->push(new toolkit::PageRoute([] { return new RouteOneToOneAsk; })), QStringLiteral("test"));
            shell.settle();
            ask = form();
            ASSERT_NE(ask, nullptr);
            ask->titleField()->setText(title);
            ask->bodyField()->setPlainText(body);
            *readable = true;
            tap(ask->sendButton());
        }
        ASSERT_TRUE(messageArrives());
        EXPECT_GE(requestsTo(kWrite), 1);
        EXPECT_LE(requestsTo(kWrite), commit == Commit::never ? 2 : 1);
        switch (commit) {
        case Commit::never:
            EXPECT_TRUE(closeMessage(QStringLiteral("전송에 실패하였습니다.\n이메일로 문의해주세요.")));
            EXPECT_EQ(ask->titleField()->text(), title);
            EXPECT_EQ(ask->bodyField()->toPlainText(), body);
            break;
        case Commit::atOnce:
            // What was typed meanwhile stays, and so does the form.
            EXPECT_EQ(ask->titleField()->text(), title);
            EXPECT_EQ(ask->bodyField()->toPlainText(), QStringLiteral("thanks"));
            EXPECT_TRUE(closeMessage(QStringLiteral("문의글을 전송하였습니다.")));
            EXPECT_EQ(form(), ask);
            break;
        default:
            EXPECT_TRUE(ask->bodyField()->toPlainText().isEmpty());
            EXPECT_TRUE(closeMessage(QStringLiteral("문의글을 전송하였습니다.")));
            EXPECT_NE(form(), ask);
        }
    }
}

} // namespace
