/*
 * Opens the podcast list screens against a fake server and checks which rows, titles and load
 * states they end in. Canned answers are routed by path before the step that asks for them; then
 * show builds the screen, waitFor lets the load finish, and the rows are read back. The programme
 * and recommendation lists load from the server, while the two personal lists are handed their
 * items and, for subscriptions, share the myData store with the buttons on their rows.
 */
#include "app/routes/route_my_listen_podcast.h"
#include "app/routes/route_my_sub_podcast.h"
#include "app/routes/route_podcast_lists.h"
#include "app/routes/route_podcast_program_list.h"
#include "app/routes/route_podcast_recommend_list.h"
#include "app/widgets/controls/common_app_bar.h"
#include "app/widgets/controls/two_state_button.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/podcasts/tile_podcast_program.h"
#include "app/widgets/podcasts/tile_podcast_recommend.h"
#include "tests/app/widgets/podcasts/podcast_fixture.h"

#include <QLabel>
#include <QPushButton>

using namespace podcast_testing;
using fakes::FakeReply;

namespace {

const QString kPrograms = QStringLiteral("/50/03/GetInfo_Podcast_Program.asp");
const QString kItem = QStringLiteral("/50/03/GetInfo_Podcast_Item.asp");

// Pairs a programme with exactly one episode. The recommendation test tells its rows apart by the
// episode number, because the fake server fails or answers by itemID.
ModelPodcast recommended(int progID, int itemID)
{
    ModelPodcast podcast;
    podcast.progInfo = program(progID);
    podcast.itemList = {episode(itemID)};
    return podcast;
}

using PodcastListTest = PodcastTest;

TEST_F(PodcastListTest, AProgrammeListAsksForItsCategoryAndPutsItOnEveryRow)
{
    // The server's records say category 0; the list shown is category 2's.
    server.route(kPrograms, FakeReply::json(R"({"Podcast_Program":[{"progID":14003,"category":0,"progName":"음악 한 곡"},)"
                                            R"({"progID":14004,"category":0,"progName":"음악 두 곡"}]})"));
    auto *list = show<RoutePodcastProgramList>([this] { return new RoutePodcastProgramList(context, QStringLiteral("음악"), 2); });
    ASSERT_TRUE(waitFor([&] { return list->rows().size() == 2; }));
    EXPECT_EQ(list->appBar()->titleLabel()->text(), QStringLiteral("음악"));
    // Rows have arrived, so at least one request is recorded and first() has something to return.
    EXPECT_EQ(server.requestsTo(kPrograms).first().queryValue(QStringLiteral("category")), QStringLiteral("2"));
    // The records carry category 0, so a 2 here can only come from the screen's constructor
    // argument.
    for (QWidget *row : list->rows())
        EXPECT_EQ(qobject_cast<TilePodcastProgram *>(row)->program().category, 2);

    // A failed list: the kit's error; its retry loads again.
    server.route(kPrograms, FakeReply::text("busy", 500, "text/plain"));
    auto *failed = show<RoutePodcastProgramList>([this] { return new RoutePodcastProgramList(context, QStringLiteral("시사"), 1); });
    ASSERT_TRUE(waitFor([&] { return failed->body()->state() == LoadState::error; }));
    // The path must answer again before the retry is clicked, or the second load would fail as the
    // first did.
    server.route(kPrograms, FakeReply::json(R"({"Podcast_Program":[]})"));
    QTest::mouseClick(failed->body()->retryButton(), Qt::LeftButton);
    // A programme list with no entries ends as ready with no rows, not in an empty state of its
    // own.
    ASSERT_TRUE(waitFor([&] { return failed->body()->state() == LoadState::ready; }));
    EXPECT_TRUE(failed->rows().isEmpty());
}

TEST_F(PodcastListTest, RecommendationsKeepTheirOrderLeaveOutFailuresAndFailWhenAllDo)
{
    struct Case
    {
        const char *name;
        QList<int> failing;
        // Episode numbers expected on screen, in the order given; a failed one leaves no gap or
        // placeholder row.
        QList<int> shown;
        LoadState state;
    };
    const Case cases[] = {
        {"the second failing", {502}, {501, 503}, LoadState::ready},
        {"all failing", {501, 502, 503}, {}, LoadState::error},
    };
    for (const Case &c : cases) {
        // The handler keeps its own copy because it stays routed after this pass of the loop is
        // over.
        const QList<int> failing = c.failing;
        server.route(kItem, [failing](const fakes::RecordedRequest &request) {
            const int itemID = request.queryValue(QStringLiteral("itemID")).toInt();
            if (failing.contains(itemID))
                return FakeReply::text("busy", 500, "text/plain");
            const QJsonObject item{{"itemID", itemID}, {"itemTitle", QStringLiteral("%1회").arg(itemID)}, {"cntReply", 2}};
            return FakeReply::json(QJsonDocument(QJsonObject{{"progInfo", QJsonArray{QJsonObject{{"progID", 14001}}}},
                                                             {"itemList", QJsonArray{item}}})
                                       .toJson(QJsonDocument::Compact));
        });
        const QList<ModelPodcast> given = {recommended(14001, 501), recommended(14002, 502), recommended(14003, 503)};
        auto *list = show<RoutePodcastRecommendList>([this, given] { return new RoutePodcastRecommendList(context, given); });
        // Waits for any end of loading rather than for ready, since the second case must end in an
        // error.
        ASSERT_TRUE(waitFor([&] { return list->body()->state() != LoadState::loading; })) << c.name;
        EXPECT_EQ(list->body()->state(), c.state) << c.name;
        QList<int> shown;
        // The accessible name is the episode title, a number and one counter character: "501회"
        // without its last character reads as 501. Appending in row order makes the comparison
        // below check the order as well.
        for (QWidget *row : list->rows())
            shown.append(qobject_cast<TilePodcastRecommend *>(row)->titleButton()->accessibleName().chopped(1).toInt());
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(list->appBar()->titleLabel()->text(), QStringLiteral("회원님을 위한 추천"));
    }
}

} // namespace

namespace {

TEST_F(PodcastListTest, MyListsShowWhatTheyAreGivenAndOutliveUnsubscribing)
{
    // An empty list of listened episodes is a normal state: the screen is ready and still shows
    // its note.
    auto *listened = show<RouteMyListenPodcast>([this] { return new RouteMyListenPodcast(context, {}); });
    settle();
    EXPECT_EQ(listened->body()->state(), LoadState::ready);
    EXPECT_TRUE(listened->rows().isEmpty());
    EXPECT_EQ(listened->findChild<QLabel *>(QStringLiteral("listenNote"))->text(), QStringLiteral("최근에 청취하신 20개까지 저장됩니다."));

    myData.addSubscribedPodcasts(program(14002));
    myData.addSubscribedPodcasts(program(14001));
    auto *subscribed = show<RouteMySubPodcast>([this] { return new RouteMySubPodcast(context, myData.subscribedPodcasts().items()); });
    ASSERT_TRUE(waitFor([&] { return subscribed->rows().size() == 2; }));
    server.route(kSubscribe, FakeReply::json(R"({"result":"SUC"})"));
    // The walk relies on the rows staying in place while each tap removes a programme from the
    // store behind them.
    for (QWidget *row : subscribed->rows()) {
        auto *tile = qobject_cast<TilePodcastProgram *>(row);
        // The buttons start as subscribed because both programmes were put in the store before the
        // screen was built.
        ASSERT_TRUE(tile->subscribeButton()->state());
        QTest::mouseClick(tile->subscribeButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !tile->subscribeButton()->state(); }));
    }
    EXPECT_TRUE(waitFor([&] { return myData.subscribedPodcasts().items().isEmpty(); }));
    // The store is empty by now, yet both rows remain, so a listener can still subscribe again
    // from the same screen.
    EXPECT_EQ(subscribed->rows().size(), 2);
}

} // namespace
