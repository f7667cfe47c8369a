/*
 * Drives the podcast episode's detail panel and the reply list panel against the fake server, with
 * a real PodcastManager provided through the context. Tests show a panel, click its controls and
 * then check the requests the server recorded, the signals emitted or the dialogs opened. The
 * manager has to outlive the widgets, which decides the order of teardown.
 */
#include "app/controllers/tile_reply_controller.h"
#include "app/managers/manager_podcast.h"
#include "app/widgets/dialogs/bottom_sheet.h"
#include "app/widgets/panels/panel_pod_reply_list.h"
#include "app/widgets/panels/panel_podcast_detail.h"
#include "app/widgets/replies/tile_podcast_reply.h"
#include "platform/app_config.h"
#include "tests/app/widgets/schedule/schedule_fixture.h"
#include "tests/support/fake_url_launcher.h"
#include "tests/support/test_config.h"
#include "toolkit/fire_and_forget.h"

#include <QPlainTextEdit>
#include <QSignalSpy>

using namespace schedule_testing;
using fakes::FakeReply;

namespace {

const QString kProgList = QStringLiteral("/50/03/GetInfo_Podcast_Prog_Reply.asp");
const QString kProgWrite = QStringLiteral("/50/03/Write_Podcast_Prog_Reply.asp");
const QString kItemWrite = QStringLiteral("/50/03/Write_Podcast_Item_Reply.asp");
const QString kEpisodeFeel = QStringLiteral("/50/03/SetInfo_Podcast_Item_Feel.asp");
constexpr int kProgramme = 11003;

class PodcastPanelTest : public ScheduleTest
{
public:
    // The base comes first because the manager is added to what it sets up. The context receives a
    // raw pointer, so the unique_ptr here stays the owner.
    void SetUp() override
    {
        ScheduleTest::SetUp();
        podcasts = std::make_unique<PodcastManager>(myData);
        context.provide<PodcastManager>(podcasts.get());
    }
    void TearDown() override
    {
        // The window goes first, so the panels in it are destroyed while the manager they were
        // given through the context still exists.
        window.reset();
        podcasts.reset();
        ScheduleTest::TearDown();
    }

    static ModelPodcastProgram program()
    {
        ModelPodcastProgram p;
        p.progID = kProgramme;
        p.progName = QStringLiteral("아침 뉴스 브리핑");
        return p;
    }
    // The default stream address contains no host marker, so a test that wants the host link has
    // to pass an address of its own.
    static ModelPodcastEpisode episode(int itemID, int replies = 0, QString streamUrl = QStringLiteral("http://127.0.0.1/a.mp3"))
    {
        ModelPodcastEpisode e;
        e.itemID = itemID;
        e.itemTitle = QStringLiteral("%1회").arg(itemID);
        e.cntReply = replies;
        e.streamUrl = std::move(streamUrl);
        return e;
    }

    // Replaces detail on each call, so a test that shows two episodes in turn reads the second one
    // through the same member.
    PanelPodcastDetail *showDetail(const ModelPodcastEpisode &shown)
    {
        detail = show<PanelPodcastDetail>([&] { return new PanelPodcastDetail(program(), shown, context); });
        settle(0);
        return detail;
    }

    void writeReply(PanelPodReplyList *panel, const QString &text)
    {
        // A failed ASSERT returns from this helper only and the calling test runs on; the caller's
        // wait for the write request then fails too.
        ASSERT_NE(panel->replyList(), nullptr);
        // The text is typed only after the first load has ended. The outcome of the wait is not
        // checked here: a load that never ends shows up as a write the caller does not find.
        waitFor([panel] { return !panel->replyList()->controller().isLoading(); });
        panel->replyList()->input()->field()->setPlainText(text);
        QTest::mouseClick(panel->replyList()->input()->sendButton(), Qt::LeftButton);
    }

    PanelPodcastDetail *detail = nullptr;
    std::unique_ptr<PodcastManager> podcasts;
};

TEST(PodcastDetailTexts, ReplyCountAndHostMarker)
{
    // At zero the number is left out altogether, so the text is the bare word and not "댓글 0개".
    EXPECT_EQ(PanelPodcastDetail::replyText(0), QStringLiteral("댓글"));
    EXPECT_EQ(PanelPodcastDetail::replyText(12), QStringLiteral("댓글 12개"));
    ModelPodcastEpisode e;
    e.streamUrl = QStringLiteral("https://cdn.example.invalid/podhost/1.mp3");
    EXPECT_TRUE(PanelPodcastDetail::linksToHost(e, QStringLiteral("podhost")));
    EXPECT_FALSE(PanelPodcastDetail::linksToHost(e, QStringLiteral("elsewhere")));
    // An empty string is found in any string, so a plain search for the marker would claim this
    // episode; the empty marker has to be handled apart.
    EXPECT_FALSE(PanelPodcastDetail::linksToHost(e, QString())); // no marker configured: never
}

// The programme's replies without an item, the episode's with one; writes go the same way.
TEST_F(PodcastPanelTest, ReplyPanelListsAndWritesByItsKind)
{
    struct Case
    {
        // No value means the programme's replies, a value means that episode's.
        std::optional<int> itemID;
        QString list;
        QString write;
        // The two keys are kept apart because the programme's services spell the parameter
        // differently: "ProgID" when listing, "progID" when writing.
        QString listKey;
        QString writeKey;
        QString parent;
    };
    const Case cases[] = {
        {std::nullopt, kProgList, kProgWrite, QStringLiteral("ProgID"), QStringLiteral("progID"), QString::number(kProgramme)},
        {30025, kPodcastItemReplies, kItemWrite, QStringLiteral("itemID"), QStringLiteral("itemID"), QStringLiteral("30025")},
    };
    for (const Case &c : cases) {
        // The checks below wait for exactly one request, so those of the previous round must not
        // be counted.
        server.clearRequests();
        auto *panel = show<PanelPodReplyList>([&] {
            return new PanelPodReplyList(kProgramme, c.itemID, QString(), QStringLiteral("25회"), QStringLiteral("뉴스"), context, false);
        });
        ASSERT_TRUE(waitFor([&] { return server.requestsTo(c.list).size() == 1; })) << c.list.toStdString();
        EXPECT_EQ(param(server.requestsTo(c.list).first(), c.listKey), c.parent);
        // The write has to carry the same parent as the list: 11003 for the programme, 30025 for
        // the episode.
        writeReply(panel, QStringLiteral("좋은 방송입니다"));
        ASSERT_TRUE(waitFor([&] { return server.requestsTo(c.write).size() == 1; })) << c.write.toStdString();
        EXPECT_EQ(param(server.requestsTo(c.write).first(), c.writeKey), c.parent);
    }
}

TEST_F(PodcastPanelTest, TheCloseIconReturnsInThePlayerAndClosesTheSheetOutside)
{
    // With true as the last argument the panel only emits closeRequested when its close icon is
    // clicked, and the widget itself stays in the window.
    auto *inPlayer = show<PanelPodReplyList>(
        [&] { return new PanelPodReplyList(kProgramme, 30025, QString(), QStringLiteral("25회"), QStringLiteral("뉴스"), context, true); });
    QSignalSpy back(inPlayer, &PanelPodReplyList::closeRequested);
    QTest::mouseClick(inPlayer->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(back.size(), 1);
    EXPECT_EQ(window->findChildren<PanelPodReplyList *>().size(), 1); // nothing closed

    bool closed = false;
    // The coroutine takes what it needs as parameters, which are copied into its frame. Captures
    // would live in the lambda object, a temporary that is gone once this statement ends, while
    // the coroutine is still waiting for the sheet. The flag is passed by address and so must
    // outlive the wait.
    toolkit::fireAndForget(
        [](QPointer<QWidget> host, toolkit::AppContext services, bool *done) -> QCoro::Task<void> {
            auto showing = showPodcastReplyListPanel(host, services, QString(), QString(), kProgramme, QStringLiteral("뉴스"));
            co_await std::move(showing);
            *done = true;
        }(inPlayer, context, &closed),
        QStringLiteral("test"));
    settle();
    auto *sheet = dialog<BottomSheet>();
    ASSERT_NE(sheet, nullptr);
    auto *inSheet = sheet->findChild<PanelPodReplyList *>();
    ASSERT_NE(inSheet, nullptr);
    // The sheet was opened with a programme and no item, so its panel lists the programme's
    // replies.
    EXPECT_FALSE(inSheet->isEpisode());
    QTest::mouseClick(inSheet->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(closed);
    // Still 1 from the first click: closing the sheet is not reported by the panel in the player.
    EXPECT_EQ(back.size(), 1);
}

TEST_F(PodcastPanelTest, TheReplyControlShowsTheCountAndOpensTheReplies)
{
    showDetail(episode(30025, 12));
    EXPECT_EQ(detail->replyButton()->text(), QStringLiteral("댓글 12개"));
    QSignalSpy opened(detail, &PanelPodcastDetail::replyRequested);
    QTest::mouseClick(detail->replyButton(), Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1);
}

// Signed out the like control asks to log in; afterwards it shows the episode's liked state.
TEST_F(PodcastPanelTest, SignedOutTheLikeAsksToLogInThenShowsTheLikedState)
{
    signIn(false);
    login.signedIn = false;
    showDetail(episode(30024)); // liked by the demo member
    // The episode is among the member's likes, yet it must not show as liked while nobody is
    // signed in.
    EXPECT_FALSE(detail->isLiked());
    QTest::mouseClick(detail->likeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("로그인이 필요합니다.")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    // The member is signed in before the pop hands back the result, so the code that continues on
    // that result already finds the member.
    signIn(true); // what the login page's record does
    window->pop(QVariant(QVariantMap{{QStringLiteral("Result"), QStringLiteral("SUC")}}));
    ASSERT_TRUE(waitFor([this] { return detail->isLiked(); }));
    // The tap that led to the login is not carried out afterwards; the liked state comes from what
    // the member had liked before.
    EXPECT_TRUE(server.requestsTo(kEpisodeFeel).isEmpty());
}

TEST_F(PodcastPanelTest, TwoQuickTapsSendOneLike)
{
    showDetail(episode(30025));
    // The member's likes are waited for before the taps, so that the liked state seen further down
    // comes from tapping and not from this list.
    ASSERT_TRUE(waitFor([this] { return !server.requestsTo(QStringLiteral("/50/03/GetInfo_Podcast_LikeList.asp")).isEmpty(); }));
    settle(0);
    EXPECT_FALSE(detail->isLiked());
    QTest::mouseClick(detail->likeButton(), Qt::LeftButton);
    // No wait lies between the two clicks, so the second arrives while the first like is still
    // under way.
    QTest::mouseClick(detail->likeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return detail->isLiked(); }));
    EXPECT_EQ(server.requestsTo(kEpisodeFeel).size(), 1);
}

TEST_F(PodcastPanelTest, TheHostLinkShowsOnlyWithTheMarkerAndAsksBeforeOpening)
{
    platform::AppConfig hostConfig = testing_support::ScopedConfig::allAt(server.origin());
    hostConfig.podcastHostMarker = QStringLiteral("podhost");
    hostConfig.podcastHostPage = QUrl(QStringLiteral("https://podcast-host.example.invalid/listener"));
    // Put in place before the panels are built, so that they see the marker, and kept until the
    // end of the test because the page to open comes from it as well.
    testing_support::ScopedConfig scoped(hostConfig);
    fakes::FakeUrlLauncher launcher;

    showDetail(episode(30025));
    // A configured marker is not enough: this episode's stream address does not contain it.
    EXPECT_EQ(detail->hostLink(), nullptr);
    // The marker may stand anywhere in the address; here it is only in the query.
    showDetail(episode(30025, 0, QStringLiteral("http://127.0.0.1/podcast/1.mp3?from=podhost")));
    ASSERT_NE(detail->hostLink(), nullptr);
    EXPECT_EQ(detail->hostLink()->text(), QStringLiteral("See For Private Information"));
    QTest::mouseClick(detail->hostLink(), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("웹 브라우저를 통해 이동합니다.")));
    // Clicking the link opens the question alone; the launcher is called once the dialog's button
    // has been tapped.
    EXPECT_TRUE(launcher.launched.isEmpty());
    ASSERT_TRUE(tapDialogButton(QStringLiteral("이동")));
    ASSERT_TRUE(waitFor([&] { return launcher.launched.size() == 1; }));
    // The page opened is the configured one, not the episode's stream address.
    EXPECT_EQ(launcher.launched.first(), hostConfig.podcastHostPage);
}

} // namespace
