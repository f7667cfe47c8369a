/*
 * Checks what the events tab shows and opens: its four tabs, its banner block, links that name an
 * event, a failed list and a double click. A test first scripts the fake server's answer, then
 * pushes the page with open(), then waits with loaded() before it reads rows or texts. Page and
 * test share one link manager and one navigator, so a link parsed in the test is the one the page
 * takes, and an event that opens is found as the navigator's top page.
 */
#include "app/managers/manager_goto.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/routes/route_event.h"
#include "app/routes/route_event_detail.h"
#include "app/widgets/banner_strip.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/tab_strip.h"
#include "app/widgets/tiles/tile_event.h"
#include "tests/app/routes/fake_server_state.h"
#include "tests/app/routes/ui_shell.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using testing_support::UiShell;
using testing_support::waitUntil;

namespace {

// The path is used both to script the answer and to count the requests that came, so the two uses
// must name the same constant.
constexpr auto kEvents = "/50/09/GetInfo_VAVEvent.asp";
constexpr auto kAccess = "/50/99/Data_AppAct_ScreenAccess.asp";

// Events numbered from 1, of the given types in that order.
QByteArray eventsOf(const QList<int> &types)
{
    QByteArray list;
    // The comma goes before each element but the first, and an empty list of types leaves a valid
    // empty array. Types {2, 0} give event 1 of type 2 and event 2 of type 0; the first arg()
    // fills both places of %1, the ID and the title.
    for (int i = 0; i < types.size(); ++i)
        list += (i ? "," : "") + QStringLiteral(R"({"eventID": %1, "eventType": %2, "title": "행사 %1"})").arg(i + 1).arg(types.at(i)).toUtf8();
    return R"({"VAV_Event": [)" + list + "]}";
}

// IDs run from 1 to count, and a count of 0 gives the empty list that stands for a tab without
// banners.
QList<ModelSubBanner> bannersOf(int count)
{
    QList<ModelSubBanner> banners;
    for (int id = 1; id <= count; ++id) {
        ModelSubBanner banner;
        banner.adverID = id;
        banner.adverURL = QStringLiteral("https://img.test/banner_%1.png").arg(id);
        banner.linkURL = QStringLiteral("https://www.example.org/%1").arg(id);
        banners.append(banner);
    }
    return banners;
}

// The events tab on the main screen's navigator against a fake server on 127.0.0.1, its
// banners given.
class EventsTab : public ::testing::Test
{
protected:
    // A fatal failure here keeps gtest from running the test body, which could do nothing without
    // the server.
    void SetUp() override { ASSERT_TRUE(state.listening); }
    void TearDown() override
    {
        // Runs while the shell and the server still exist, since gtest calls TearDown before the
        // fixture is destroyed.
        shell.manager.returnToFirstNavigator();
        shell.settle();
    }

    GotoManager &links() { return shell.manager.providers().gotoManager(); }
    // Called again, it changes what later requests get; the loops over cases and the retry rely on
    // that.
    void answer(const QByteArray &json) { server.route(QString::fromLatin1(kEvents), fakes::FakeReply::json(json)); }
    // Returns null when something other than the events page ends up on top, for example the
    // detail page of a link that was already answered.
    RouteEvent *open(const QList<ModelSubBanner> &banners = {})
    {
        const toolkit::AppContext pages = shell.manager.appContext();
        GotoManager *goto_ = &links();
        BannerRotator::Sources sources;
        // Leaves the order alone, so that the banners come as the test gave them and not by
        // chance.
        sources.shuffle = [](QList<ModelSubBanner> &) {};
        // The lambda holds its own copy of the banners, since the parameter may refer to a
        // temporary that is gone once open() returns. Its argument is ignored.
        sources.fetch = [banners](int) -> QCoro::Task<QList<ModelSubBanner>> { co_return banners; };
        toolkit::fireAndForget(shell.main->navigator()->push(new toolkit::PageRoute([goto_, pages, sources] { return new RouteEvent(*goto_, pages, sources); })), QStringLiteral("test"));
        shell.settle();
        return qobject_cast<RouteEvent *>(topPage());
    }
    // Waits, virtual time standing still so that no request times out, for the list's end.
    bool loaded(RouteEvent *events)
    {
        // An error ends the wait as well as a list does, so true says only that loading is over;
        // tests that care look at the state themselves.
        const bool done = waitUntil([&] { return events->content()->state() != LoadState::loading; });
        shell.settle();
        return done;
    }
    // The IDs of the rows a tab shows, the tab chosen.
    QList<int> shownIDs(RouteEvent *events, int tab)
    {
        events->tabs()->setCurrentIndex(tab);
        shell.settle();
        QList<int> ids;
        // A missing page counts as a page without rows. The IDs come in the order of the child
        // widgets, so a comparison checks the order of the rows too.
        if (QWidget *page = events->tabs()->page(tab)) {
            for (const TileEvent *row : page->findChildren<TileEvent *>())
                ids.append(row->eventModel().eventID);
        }
        return ids;
    }
    QString emptyText(RouteEvent *events, int tab)
    {
        events->tabs()->setCurrentIndex(tab);
        shell.settle();
        // A tab without rows has the label itself as its page. Rows in its place make the cast
        // fail, and a label hidden by the loading or error view is not visible; both give an empty
        // string.
        auto *label = qobject_cast<QLabel *>(events->tabs()->page(tab));
        return label && label->isVisible() ? label->text() : QString();
    }
    QWidget *topPage() const
    {
        auto *route = qobject_cast<toolkit::PageRoute *>(shell.main->navigator()->currentRoute());
        // Null when the current route is no PageRoute, such as a dialog.
        return route ? route->page() : nullptr;
    }

    // Declared first because the reference below binds into it, and so that it is destroyed after
    // the shell, which uses the server until then.
    testing_support::FakeServerState state;
    fakes::FakeHttpServer &server = state.server;
    UiShell shell;
};

TEST_F(EventsTab, EachTabListsItsKindAndAllListsEveryKind)
{
    answer(eventsOf({1, 2, 3, 0, 4, 3, 1}));
    RouteEvent *events = open();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->tabs()->titles(), (QStringList{"전체", "이벤트", "공연", "공지"}));
    ASSERT_TRUE(loaded(events));
    // Types 1, 2, 3, 0, 4, 3, 1 become events 1 to 7, so tab 1 has events 1 and 7 and tab 3 has 3
    // and 6. Types 0 and 4 have no tab of their own and show under the first alone. The last case
    // comes back to the first tab.
    const struct
    {
        int tab;
        QList<int> ids;
    } cases[] = {{0, {1, 2, 3, 4, 5, 6, 7}}, {1, {1, 7}}, {2, {2}}, {3, {3, 6}}, {0, {1, 2, 3, 4, 5, 6, 7}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tab);
        EXPECT_EQ(shownIDs(events, c.tab), c.ids);
    }
    // The access report travels apart from the list and may come later; first() needs at least one
    // recorded request.
    ASSERT_TRUE(waitUntil([this] { return !server.requestsTo(QString::fromLatin1(kAccess)).isEmpty(); }));
    EXPECT_EQ(server.requestsTo(QString::fromLatin1(kAccess)).first().queryValue(QStringLiteral("screen")), QStringLiteral("9"));
    // The list was asked once, however often the tabs changed.
    EXPECT_EQ(server.requestsTo(QString::fromLatin1(kEvents)).size(), 1);
}

TEST_F(EventsTab, ATabWithoutItsKindSaysSo)
{
    const struct
    {
        QList<int> types;
        QStringList texts; // per tab, empty where rows show
    } cases[] = {
        {{}, {"전체 목록이 없습니다.", "이벤트 목록이 없습니다.", "공연 목록이 없습니다.", "공지 목록이 없습니다."}},
        {{2, 0}, {"", "이벤트 목록이 없습니다.", "", "공지 목록이 없습니다."}},
    };
    // Each round pushes a new page over the last one. With types {2, 0}, event 1 fills tab 2 and
    // event 2 shows only under tab 0, which leaves tabs 1 and 3 with their texts.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.types.size());
        answer(eventsOf(c.types));
        RouteEvent *events = open();
        ASSERT_TRUE(loaded(events));
        // A list without events is still a successful answer and must not look like a failure.
        EXPECT_EQ(events->content()->state(), LoadState::ready);
        for (int tab = 0; tab < 4; ++tab)
            EXPECT_EQ(emptyText(events, tab), c.texts.at(tab)) << tab;
    }
}

TEST_F(EventsTab, TheBannerBlockStandsBeforeTheSecondEventOfAllOnly)
{
    const struct
    {
        QList<int> types;
        int banners;
        bool shown;
    } cases[] = {{{1}, 2, false}, {{1, 1}, 1, true}, {{1, 1, 2}, 2, true}, {{1, 1}, 0, false}};
    // With a single event there is no second one to stand before, so even two banners show no
    // block; with two events and no banners there is nothing to show.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.types.size() << " events, " << c.banners << " banners");
        answer(eventsOf(c.types));
        RouteEvent *events = open(bannersOf(c.banners));
        ASSERT_TRUE(loaded(events));
        QWidget *all = events->tabs()->page(0);
        // Hidden strips are left out, since a strip may exist without being shown.
        QList<BannerStrip *> shown;
        for (BannerStrip *strip : all->findChildren<BannerStrip *>())
            if (strip->isVisible())
                shown.append(strip);
        ASSERT_EQ(shown.size(), c.shown ? 1 : 0);
        if (c.shown) {
            const QList<TileEvent *> rows = all->findChildren<TileEvent *>();
            EXPECT_GT(shown.first()->y(), rows.at(0)->y());
            EXPECT_LT(shown.first()->y(), rows.at(1)->y());
            EXPECT_FALSE(shown.first()->pictureShown().isEmpty());
        }
        // Called only to choose tab 1 and let it settle; its result is not needed.
        shownIDs(events, 1);
        EXPECT_TRUE(events->tabs()->page(1)->findChildren<BannerStrip *>().isEmpty());
    }
}

TEST_F(EventsTab, ALinkWaitsForTheListThenOpensTheFirstMatchAndIsCleared)
{
    // Nothing under the tabs while the list comes; the link stays pending meanwhile.
    server.route(QString::fromLatin1(kEvents), fakes::FakeReply::json(eventsOf({1, 2, 3})).delayed(1000));
    // The link is parsed before the page exists, so the page has to find it pending when its list
    // comes.
    ASSERT_TRUE(links().gotoParse(QStringLiteral("goto:?screen=event&id=2")));
    RouteEvent *events = open();
    ASSERT_NE(events, nullptr);
    EXPECT_TRUE(events->isLoading());
    EXPECT_EQ(events->content()->state(), LoadState::loading);
    EXPECT_FALSE(events->tabs()->pages()->isVisible());
    // A notification during loading must not use up the link, as there is no list yet to look the
    // event up in.
    links().notifyListeners();
    EXPECT_EQ(links().id(), 2);
    ASSERT_TRUE(loaded(events));
    auto *detail = qobject_cast<RouteEventDetail *>(topPage());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->eventModel().eventID, 2);
    EXPECT_TRUE(links().link().isEmpty());
    // Below the detail page the same events page must still stand.
    shell.main->navigator()->pop();
    shell.settle();
    ASSERT_EQ(topPage(), events);
}

TEST_F(EventsTab, ALinkArrivingWhileShownIsTakenOnlyWhenItNamesTheEvents)
{
    // Two events share an ID: the first opens.
    answer(R"({"VAV_Event": [{"eventID": 5, "eventType": 1, "title": "앞"}, {"eventID": 5, "eventType": 2, "title": "뒤"},
                            {"eventID": 6, "eventType": 3, "title": "공지"}]})");
    RouteEvent *events = open();
    ASSERT_TRUE(loaded(events));
    // ID 99 names this screen but no event: the link is used up and nothing opens, as with a link
    // without an ID. ID 6 is in the list, so in the last case only the screen's name keeps it from
    // opening.
    const struct
    {
        const char *link;
        std::optional<int> opens;
        bool pending; // the link stays for its own screen
    } cases[] = {
        {"goto:?screen=event&id=5", 5, false},
        {"goto:?screen=event&id=99", std::nullopt, false},
        {"goto:?screen=event", std::nullopt, false},
        {"goto:?screen=faq&id=6", std::nullopt, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        ASSERT_TRUE(links().gotoParse(QString::fromLatin1(c.link)));
        links().notifyListeners();
        shell.settle();
        auto *detail = qobject_cast<RouteEventDetail *>(topPage());
        EXPECT_EQ(detail ? std::optional<int>(detail->eventModel().eventID) : std::nullopt, c.opens);
        EXPECT_EQ(links().link().isEmpty(), !c.pending);
        if (detail) {
            // Both events have ID 5, so only the title tells which of them opened.
            EXPECT_EQ(detail->eventModel().title, QStringLiteral("앞"));
            shell.main->navigator()->pop();
            shell.settle();
        }
        EXPECT_EQ(topPage(), events);
        links().clear();
    }
}

TEST_F(EventsTab, AFailedListOffersRetryInPlaceOfTheEmptyText)
{
    server.route(QString::fromLatin1(kEvents), fakes::FakeReply::closeWithoutAnswer());
    ASSERT_TRUE(links().gotoParse(QStringLiteral("goto:?screen=event&id=1")));
    RouteEvent *events = open();
    ASSERT_TRUE(loaded(events));
    EXPECT_EQ(events->content()->state(), LoadState::error);
    EXPECT_TRUE(emptyText(events, 0).isEmpty());
    EXPECT_EQ(links().id(), 1); // still waiting for a list

    // The new answer is in place before the click, because the click sends the request.
    // eventsOf({2}) makes one event of type 2 with ID 1, the ID the link waits for.
    answer(eventsOf({2}));
    events->content()->retryButton()->click();
    ASSERT_TRUE(loaded(events));
    EXPECT_EQ(events->content()->state(), LoadState::ready);
    auto *detail = qobject_cast<RouteEventDetail *>(topPage());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->eventModel().eventID, 1);
    shell.main->navigator()->pop();
    shell.settle();
    EXPECT_EQ(shownIDs(events, 0), QList<int>{1});
}

} // namespace

TEST_F(EventsTab, ADoubleClickOnAnEventOpensItsPageOnce)
{
    answer(eventsOf({1, 2}));
    RouteEvent *events = open();
    ASSERT_NE(events, nullptr);
    ASSERT_TRUE(loaded(events));
    // Counted relative to the routes already there, so the check does not depend on how many lie
    // below.
    const qsizetype before = shell.main->navigator()->routes().size();
    TileEvent *tile = events->tabs()->page(0)->findChildren<TileEvent *>().constFirst();
    // Both clicks arrive before the page has slid in.
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    shell.settle();
    EXPECT_EQ(shell.main->navigator()->routes().size(), before + 1);
    ASSERT_NE(qobject_cast<RouteEventDetail *>(topPage()), nullptr);
    shell.main->navigator()->pop();
    shell.settle();
    EXPECT_EQ(topPage(), events);
}
