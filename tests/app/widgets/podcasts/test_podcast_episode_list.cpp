/*
 * Checks a programme's episode list against a fake server: the folding header, the loading of
 * further pages at the end of the scroll, retries, two lists over one another and the subscribe
 * button. servePages() sets the replies, open() shows the list, toEnd() scrolls down to ask for
 * more and pagesAsked() tells what was requested, so both the rows and the traffic are checked. A
 * further page reaches the shared podcasts manager first, and its rows appear only after
 * kNextPageWaitMs.
 */
#include "app/controllers/async_toggle.h"
#include "app/routes/route_podcast_episode_list.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/podcasts/tile_podcast_item.h"
#include "tests/app/widgets/podcasts/podcast_fixture.h"

#include <QPushButton>
#include <QScrollBar>

using namespace podcast_testing;
using fakes::FakeReply;

namespace {

// Page number of a programme's episodes: 10, itemIDs progID * 100 + n.
QByteArray page(int progID, int number, int totalPages)
{
    // IDs run on across pages and differ between programmes: page(14001, 2, 3) holds 1400110 to
    // 1400119. A row's itemID thus tells which programme and page it came from.
    QJsonArray items;
    for (int n = 0; n < 10; ++n)
        items.append(QJsonObject{{"itemID", progID * 100 + (number - 1) * 10 + n}, {"itemTitle", QStringLiteral("회차")}});
    return episodePage(progID, QStringLiteral("방송 %1").arg(progID), items, totalPages);
}

class EpisodeListTest : public PodcastTest
{
public:
    // Serves totalPages pages; the pages in failing answer HTTP 500.
    void servePages(int totalPages, QList<int> failing = {})
    {
        // Both values are copied into the handler because it is used after this call has returned.
        // Calling servePages() again replaces it, which lets a page fail at first and succeed
        // later.
        server.route(kPodcastList, [totalPages, failing](const fakes::RecordedRequest &request) {
            const int number = request.queryValue(QStringLiteral("bPage")).toInt();
            if (failing.contains(number))
                return FakeReply::text("busy", 500, "text/plain");
            return FakeReply::json(page(request.queryValue(QStringLiteral("progID")).toInt(), number, totalPages));
        });
    }
    // Writes each request as progID/page and keeps repeats, so "14001/1" standing twice means that
    // the page was asked for again.
    QStringList pagesAsked() const
    {
        QStringList asked;
        for (const auto &request : server.requestsTo(kPodcastList))
            asked.append(request.queryValue(QStringLiteral("progID")) + u'/' + request.queryValue(QStringLiteral("bPage")));
        return asked;
    }
    RoutePodcastEpisodeList *open(int progID = 14001)
    {
        list = show<RoutePodcastEpisodeList>([this, progID] { return new RoutePodcastEpisodeList(context, progID); });
        return list;
    }
    void toEnd()
    {
        // The maximum grows as rows are added, so each further page needs a call of its own.
        // settle(0) adds no waiting time, which keeps the timing checks around it exact.
        QScrollBar *bar = list->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        settle(0);
    }
    bool loadingRowShown() const { return !list->loadingRow()->isHidden(); }

    // The list last opened through open(). One pushed straight onto the window does not change it,
    // so toEnd() and loadingRowShown() keep working on the first list.
    RoutePodcastEpisodeList *list = nullptr;
};

TEST(EpisodeListHeader, FoldsFromItsPictureToItsBar)
{
    struct Case
    {
        double height;
        double t;
        double expanded;
        double collapsed;
    };
    // t is (height - 56) / (270 - 56), so 163 gives 107 / 214 = 0.5. Below the bar's height t goes
    // negative, as 40 gives -16 / 214, while b stops at 0 and the opacities keep their end values.
    const Case cases[] = {{270, 1, 1, 0}, {56, 0, 0, 1}, {163, 0.5, 0.3, 0.2}, {40, -16.0 / 214, 0, 1}};
    for (const Case &c : cases) {
        const auto shape = RoutePodcastEpisodeList::headerShape(c.height);
        EXPECT_NEAR(shape.t, c.t, 1e-9) << c.height;
        EXPECT_NEAR(shape.b, std::max(c.t, 0.0), 1e-9) << c.height;
        EXPECT_NEAR(shape.expandedOpacity, c.expanded, 1e-9) << c.height;
        EXPECT_NEAR(shape.collapsedOpacity, c.collapsed, 1e-9) << c.height;
    }
}

TEST_F(EpisodeListTest, OnePageShowsItsRowsWithoutALoadingRowAndTheHeaderFloatsBack)
{
    servePages(1);
    open();
    ASSERT_TRUE(waitFor([this] { return list->rows().size() == 10; }));
    EXPECT_EQ(list->body()->state(), LoadState::ready);
    EXPECT_FALSE(loadingRowShown());
    EXPECT_EQ(list->rows().first()->parentWidget()->height(), RoutePodcastEpisodeList::kRowHeight);
    EXPECT_EQ(list->headerExtent(), RoutePodcastEpisodeList::kExpanded);

    QScrollBar *bar = list->scrollArea()->verticalScrollBar();
    // Until it is folded the header gives up one pixel for each one scrolled: 270 - 100 = 170.
    bar->setValue(100);
    EXPECT_EQ(list->headerExtent(), 170);
    toEnd();
    EXPECT_EQ(list->headerExtent(), RoutePodcastEpisodeList::kCollapsed);
    bar->setValue(bar->value() - 50); // scrolling up brings it back at once
    EXPECT_EQ(list->headerExtent(), RoutePodcastEpisodeList::kCollapsed + 50);
    // Being at the end again, with time to spare, must not bring a request for a second page,
    // since the reply said there is only one.
    toEnd();
    settle(1000);
    EXPECT_EQ(pagesAsked(), QStringList{"14001/1"});
}

TEST_F(EpisodeListTest, ThreePagesComeOneRequestEachAfterAPauseUntilTheLoadingRowGoes)
{
    servePages(3);
    open();
    ASSERT_TRUE(waitFor([this] { return list->rows().size() == 10; }));
    EXPECT_TRUE(loadingRowShown());
    for (int pageNo = 2; pageNo <= 3; ++pageNo) {
        toEnd();
        // The page is in; the service waits before it gives it.
        ASSERT_TRUE(waitFor([&] { return podcasts->podcast()->itemList.size() == pageNo * 10; }));
        toEnd(); // while the page runs or waits: nothing more asked
        // Stops 10 ms short of the pause to show that the rows have not come yet: still 10 while
        // page 2 waits, although the manager already holds 20. The remaining 10 ms then let them
        // in.
        settle(PodcastManager::kNextPageWaitMs - 10);
        EXPECT_EQ(list->rows().size(), (pageNo - 1) * 10);
        settle(10);
        ASSERT_TRUE(waitFor([&] { return list->rows().size() == pageNo * 10; })) << pageNo;
    }
    EXPECT_FALSE(loadingRowShown());
    toEnd();
    settle(1000);
    EXPECT_EQ(pagesAsked(), (QStringList{"14001/1", "14001/2", "14001/3"}));
}

TEST_F(EpisodeListTest, AFailedPageShowsTheErrorAndIsAskedAgain)
{
    // The first page: the kit's error with its retry.
    servePages(3, {1});
    open();
    ASSERT_TRUE(waitFor([this] { return list->body()->state() == LoadState::error; }));
    // Set before the tap, so that the retry gets page 1 and the failure moves on to page 2.
    servePages(3, {2});
    QTest::mouseClick(list->body()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return list->rows().size() == 10; }));

    // A further page: the rows stay with the retry line under them; the next end asks again.
    toEnd();
    ASSERT_TRUE(waitFor([this] { return !list->body()->retryLine()->isHidden(); }));
    EXPECT_EQ(list->rows().size(), 10);
    EXPECT_TRUE(loadingRowShown());
    servePages(3);
    toEnd();
    ASSERT_TRUE(waitFor([this] { return podcasts->podcast()->itemList.size() == 20; }));
    settle(PodcastManager::kNextPageWaitMs);
    ASSERT_TRUE(waitFor([this] { return list->rows().size() == 20; }));
    EXPECT_TRUE(list->body()->retryLine()->isHidden());
    // Pages 1 and 2 each stand twice, once for the failure and once for the new attempt. Page 3
    // was not asked for, as the end was not reached again.
    EXPECT_EQ(pagesAsked(), (QStringList{"14001/1", "14001/1", "14001/2", "14001/2"}));
}

// A list of another programme opened over one being paged gets its own rows; the first,
// shown again, goes on from where it was.
TEST_F(EpisodeListTest, AnotherProgrammesListOverThisOneGetsItsRowsAndThisOneGoesOnAfter)
{
    servePages(3);
    RoutePodcastEpisodeList *first = open(14001);
    ASSERT_TRUE(waitFor([&] { return first->rows().size() == 10; }));

    RoutePodcastEpisodeList *over = nullptr;
    // over is filled in when the window runs the factory, so it is checked after settle() before
    // it is used.
    auto pushing = window->push(new toolkit::PageRoute([&] { return over = new RoutePodcastEpisodeList(context, 14002); }));
    settle();
    ASSERT_TRUE(over);
    ASSERT_TRUE(waitFor([&] { return over->rows().size() == 10; }));
    EXPECT_EQ(over->body()->state(), LoadState::ready);
    EXPECT_TRUE(!over->loadingRow()->isHidden());

    window->pop();
    podcasts->dispose(); // as the closing list does
    settle();
    EXPECT_TRUE(pushing.isReady());
    toEnd();
    ASSERT_TRUE(waitFor([this] {
        // The podcast can be empty after dispose(), so it is tested before its items are counted.
        const auto &podcast = podcasts->podcast();
        return podcast && podcast->itemList.size() == 20;
    }));
    settle(PodcastManager::kNextPageWaitMs);
    ASSERT_TRUE(waitFor([&] { return first->rows().size() == 20; }));
    // Row 10 is the first one of page 2. Its ID shows that the rows go on in programme 14001, with
    // neither the other list's episodes nor page 1 a second time.
    EXPECT_EQ(first->rows().at(10)->episode().itemID, 14001 * 100 + 10);
    EXPECT_TRUE(loadingRowShown());
    // 14001/1 stands twice because the manager had meanwhile gone over to 14002 and been disposed:
    // the first list has its page 1 loaded again before page 2 can follow.
    EXPECT_EQ(pagesAsked(), (QStringList{"14001/1", "14002/1", "14001/1", "14001/2"}));
}

TEST_F(EpisodeListTest, SubscribingAsksASignedOutListenerToLogInAndFlipsOnlyOnSuc)
{
    servePages(1);
    open(14003);
    ASSERT_TRUE(waitFor([this] { return list->podcast().has_value(); }));
    EXPECT_EQ(list->subscribeButton()->text(), QStringLiteral("구독"));

    signIn(false);
    login.signedIn = false;
    QTest::mouseClick(list->subscribeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("로그인이 필요합니다.")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("취소")));
    settle();
    EXPECT_EQ(list->subscribeButton()->text(), QStringLiteral("구독"));
    // Cancelling the dialog ends the matter: no subscribe request may have left for a listener who
    // is signed out.
    EXPECT_TRUE(server.requestsTo(kSubscribe).isEmpty());

    signIn(true);
    login.signedIn = true;
    // The refusal comes as an ordinary JSON reply, so it is the result field that has to keep the
    // button from flipping.
    server.route(kSubscribe, FakeReply::json(R"({"result":"ERR"})"));
    QTest::mouseClick(list->subscribeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return server.requestsTo(kSubscribe).size() == 1; }));
    // The refusal has been answered once the toggle takes taps again.
    ASSERT_TRUE(waitFor([this] { return !list->subscribeToggle()->isBusy(); }));
    EXPECT_EQ(list->subscribeButton()->text(), QStringLiteral("구독"));

    server.route(kSubscribe, FakeReply::json(R"({"result":"SUC"})"));
    QTest::mouseClick(list->subscribeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return list->subscribeButton()->text() == QStringLiteral("구독중"); }));
    // The subscription has to be in the listener's own data as well as on the button's label.
    EXPECT_EQ(myData.subscribedPodcasts().items().first().progID, 14003);
}

} // namespace
