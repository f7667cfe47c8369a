/*
 * Exercises the replay tab of one programme: its rows, its paging, its retry after a failure and
 * its button back to the top. The fixture's servePages decides how the fake server answers each
 * page number, open shows a fresh tab, and toEnd scrolls to the bottom, which is what makes the
 * tab ask for its next page. Tests then compare the rows with the page numbers the server
 * recorded. Pages must be served before open or toEnd, since those start the requests.
 */
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/podcasts/panel_podcast_replay.h"
#include "app/widgets/podcasts/tile_replay_item.h"
#include "tests/app/widgets/podcasts/podcast_fixture.h"

#include <QPushButton>
#include <QScrollBar>

using namespace podcast_testing;
using fakes::FakeReply;

namespace {

// Page number of programme 14001: 12 episodes lasting 13045 and 4530 in turn.
QByteArray replayPage(int number, int totalPages)
{
    QJsonArray items;
    for (int n = 0; n < 12; ++n) {
        // Numbers run from page * 100, so page 2 holds 200 to 211 and no episode repeats across
        // pages.
        items.append(QJsonObject{{"itemID", number * 100 + n},
                                 {"itemTitle", QStringLiteral("%1회").arg(number * 100 + n)},
                                 {"duration", n % 2 == 0 ? 13045 : 4530},
                                 {"cntLike", 3},
                                 {"myLike", 0}});
    }
    return episodePage(14001, QStringLiteral("다시 듣는 시사"), items, totalPages);
}

class ReplayTabTest : public PodcastTest
{
public:
    // totalPages pages (0: no "TotalPage", and pages past 2 empty); pages in failing fail.
    void servePages(int totalPages, QList<int> failing = {})
    {
        // The failing check comes first, so a listed page fails whatever the total is. Both values
        // are captured by copy because the handler runs long after this call returns.
        server.route(kPodcastList, [totalPages, failing](const fakes::RecordedRequest &request) {
            const int number = request.queryValue(QStringLiteral("bPage")).toInt();
            if (failing.contains(number))
                return FakeReply::text("busy", 500, "text/plain");
            // Without a total the tab can learn the end only from a page with no episodes, which
            // page 3 provides.
            if (totalPages == 0 && number > 2)
                return FakeReply::json(R"({"itemList":[]})");
            return FakeReply::json(replayPage(number, totalPages));
        });
    }
    // Page numbers in the order they were asked for; a page asked twice appears twice.
    QStringList pagesAsked() const
    {
        QStringList asked;
        for (const auto &request : server.requestsTo(kPodcastList))
            asked.append(request.queryValue(QStringLiteral("bPage")));
        return asked;
    }
    // A second call replaces the pointer, so the helpers then work on the newest tab.
    void open()
    {
        tab = show<PanelPodcastReplay>([this] { return new PanelPodcastReplay(context, 14001); });
    }
    void toEnd()
    {
        // The maximum is read at each call because it grows with the rows. QScrollBar signals only
        // a changed value, so a call at an unchanged maximum scrolls nothing.
        QScrollBar *bar = tab->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        settle(0);
    }
    // Also true before a load has begun, so tests pair it with a row count or the retry line.
    bool idle() { return !tab->loader().isLoading(); }

    PanelPodcastReplay *tab = nullptr;
};

TEST_F(ReplayTabTest, RowsShowTheirDurationsLikesAndReportTheScreen)
{
    servePages(1);
    open();
    ASSERT_TRUE(waitFor([this] { return tab->rows().size() == 12; }));
    // Durations are digits of hours, minutes and seconds, not a count of seconds: 13045 is 1 h 30
    // min 45 s and 4530 is 45 min 30 s. Here the hour is padded to two digits.
    EXPECT_EQ(tab->rows()[0]->durationLabel()->text(), QStringLiteral("01:30:45"));
    EXPECT_EQ(tab->rows()[1]->durationLabel()->text(), QStringLiteral("45:30"));
    EXPECT_EQ(tab->rows()[0]->likeLabel()->text(), QStringLiteral("3"));
    EXPECT_TRUE(waitFor([this] { return !server.requestsTo(QStringLiteral("/50/99/Data_AppAct_ScreenAccess.asp")).isEmpty(); }));
    const fakes::RecordedRequest sent = server.requestsTo(QStringLiteral("/50/99/Data_AppAct_ScreenAccess.asp")).first();
    EXPECT_EQ(param(sent, QStringLiteral("screen")), QStringLiteral("6"));
    EXPECT_EQ(param(sent, QStringLiteral("from")), QStringLiteral("1"));
}

TEST_F(ReplayTabTest, PagesStopAtTheTotalOrAfterAnEmptyPage)
{
    struct Case
    {
        int totalPages;
        QStringList asked;
        int rows;
    };
    // With a total of 2 the tab stops after two pages of 12. With none it needs a third, empty
    // answer to stop, and still has 24 rows.
    const Case cases[] = {{2, {"1", "2"}, 24}, {0, {"1", "2", "3"}, 24}};
    for (const Case &c : cases) {
        server.clearRequests();
        servePages(c.totalPages);
        open();
        ASSERT_TRUE(waitFor([this] { return tab->rows().size() == 12 && idle(); }));
        // More trips to the end than there are pages, so a tab that failed to stop would show
        // extra requests.
        for (int i = 0; i < 4; ++i) {
            toEnd();
            waitFor([this] { return idle(); });
            settle();
        }
        EXPECT_EQ(pagesAsked(), c.asked) << c.totalPages;
        EXPECT_EQ(tab->rows().size(), c.rows) << c.totalPages;
    }
}

TEST_F(ReplayTabTest, AFailedPageIsAskedAgainAndNoEpisodesSaySo)
{
    servePages(3, {2});
    open();
    ASSERT_TRUE(waitFor([this] { return tab->rows().size() == 12 && idle(); }));
    toEnd();
    ASSERT_TRUE(waitFor([this] { return idle() && !tab->body()->retryLine()->isHidden(); }));
    servePages(3);
    toEnd();
    ASSERT_TRUE(waitFor([this] { return tab->rows().size() == 24; }));
    // The second "2" is the retry: the failed page is asked for again, not skipped for page 3.
    EXPECT_EQ(pagesAsked(), (QStringList{"1", "2", "2"}));

    server.route(kPodcastList, FakeReply::json(R"({"itemList":[]})"));
    open();
    ASSERT_TRUE(waitFor([this] { return tab->body()->state() == LoadState::empty; }));
    EXPECT_EQ(tab->body()->findChild<QLabel *>(QStringLiteral("asyncEmpty"))->text(), QStringLiteral("다시듣기 에피소드가 없습니다."));
}

TEST_F(ReplayTabTest, TheTopButtonShowsPastAHundredPixelsAndScrollsBackInHalfASecond)
{
    servePages(1);
    open();
    ASSERT_TRUE(waitFor([this] { return tab->rows().size() == 12; }));
    QScrollBar *bar = tab->scrollArea()->verticalScrollBar();
    // setValue clamps to the maximum, so the rows had to be there first. The threshold itself
    // still hides the button; one pixel more shows it.
    bar->setValue(PanelPodcastReplay::kTopButtonFrom);
    EXPECT_TRUE(tab->topButton()->isHidden());
    bar->setValue(PanelPodcastReplay::kTopButtonFrom + 1);
    EXPECT_FALSE(tab->topButton()->isHidden());
    QTest::mouseClick(tab->topButton(), Qt::LeftButton);
    // Lets the scroll animation run its full length, with 50 ms to spare, before the position is
    // read.
    settle(PanelPodcastReplay::kScrollToTopMs + 50);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(tab->topButton()->isHidden());
}

} // namespace
