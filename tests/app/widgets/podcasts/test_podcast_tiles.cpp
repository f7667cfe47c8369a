/*
 * Checks the podcast tiles one by one: what they display for given records and what their buttons
 * send to the fake server. PodcastTileTest builds tiles through showColumn, which stacks them in
 * one shown page and returns them in build order, so tests match tiles to cases by index. Clicks
 * start asynchronous work, so results are awaited, and absent requests are checked after settle.
 * Likes and subscriptions pass through stores shared by the tiles, which is how a change made on
 * one card reaches another.
 */
#include "app/routes/route_podcast_episode_list.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/controls/two_state_button.h"
#include "app/widgets/panels/panel_pod_reply_list.h"
#include "app/widgets/podcasts/podcast_tile_parts.h"
#include "app/widgets/podcasts/tile_podcast_item.h"
#include "app/widgets/podcasts/tile_podcast_listen.h"
#include "app/widgets/podcasts/tile_podcast_program.h"
#include "app/widgets/podcasts/tile_podcast_recommend.h"
#include "app/widgets/podcasts/tile_podcast_square.h"
#include "tests/app/widgets/podcasts/podcast_fixture.h"

#include <QPushButton>

using namespace podcast_testing;
using fakes::FakeReply;

namespace {

const QString kRecommendView = QStringLiteral("/50/99/Data_ViewCount_Podcast_Recommend.asp");

TEST(PodcastTileParts, RatiosHoldWithinZeroAndOne)
{
    struct Case
    {
        int part;
        int whole;
        double expected;
    };
    // The quotient is clamped to 0 and 1: 700/600 gives 1.0 and -5/600 gives 0.0. A zero whole
    // never divides: nothing heard of it is 0.0, while 120 heard of it counts as full.
    const Case cases[] = {{300, 600, 0.5}, {0, 0, 0.0}, {120, 0, 1.0}, {700, 600, 1.0}, {-5, 600, 0.0}, {600, 600, 1.0}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(podcasttiles::ratio(c.part, c.whole), c.expected) << c.part << "/" << c.whole;
}

class PodcastTileTest : public PodcastTest
{
public:
    // Builds several tiles inside one page. The layout hands them to the column widget, so the
    // returned pointers are borrowed and die with the page.
    template<typename W>
    QList<W *> showColumn(std::function<QList<W *>()> build)
    {
        // Filled from inside the builder through a reference, so this relies on show running the
        // builder before it returns.
        QList<W *> made;
        show<QWidget>([&made, build] {
            auto *column = new QWidget;
            auto *layout = new QVBoxLayout(column);
            made = build();
            for (W *tile : made)
                layout->addWidget(tile);
            return column;
        });
        return made;
    }
};

TEST_F(PodcastTileTest, AnEpisodeRowCountsTheListenersOwnLikeAndShowsItsDuration)
{
    struct Case
    {
        int itemID;
        int cntLike;
        int myLike;
        int duration;
        // The server's count without the listener's own like, plus one if the episode is in the
        // local liked list. So 7 with own like 1 gives 6 for episode 5 and 7 for kLikedEpisode,
        // and 0 with no own like gives 1 for kLikedEpisode.
        QString likes;
        // Leading units that are absent are dropped and the first one is not padded: 530 reads
        // 5:30, 13000 reads 1:30:00 and 45 stays 45.
        QString shown;
    };
    // kLikedEpisode is among the demo member's liked episodes; 5 is not.
    const QList<Case> cases = {
        {5, 7, 1, 530, QStringLiteral("6"), QStringLiteral("5:30")},
        {kLikedEpisode, 7, 1, 13000, QStringLiteral("7"), QStringLiteral("1:30:00")},
        {kLikedEpisode, 0, 0, 45, QStringLiteral("1"), QStringLiteral("45")},
        {5, 0, 0, 1530, QStringLiteral("0"), QStringLiteral("15:30")},
    };
    const QList<TilePodcastItem *> rows = showColumn<TilePodcastItem>([&] {
        QList<TilePodcastItem *> made;
        for (const Case &c : cases)
            made.append(new TilePodcastItem(context, episode(c.itemID, c.cntLike, c.myLike, c.duration), program()));
        return made;
    });
    for (int i = 0; i < cases.size(); ++i) {
        EXPECT_TRUE(waitFor([&] { return rows[i]->likeLabel()->text() == cases[i].likes; }))
            << i << ": " << rows[i]->likeLabel()->text().toStdString();
        EXPECT_EQ(rows[i]->durationLabel()->text(), cases[i].shown) << i;
        EXPECT_EQ(rows[i]->height(), TilePodcastItem::kHeight);
    }
    // Signed out nothing is liked: the server's count without the listener's own like.
    signIn(false);
    // Makes the rows count again. Row 1 goes from 7 to 6, since the local like is no longer added
    // to 7 - 1.
    myData.likedPodcasts().notifyListeners();
    EXPECT_TRUE(waitFor([&] { return rows[1]->likeLabel()->text() == QStringLiteral("6"); }));
}

TEST_F(PodcastTileTest, AReplyTapOnARowThatIsNotInThePlayerOpensTheEpisodesReplySheet)
{
    const QList<TilePodcastItem *> rows = showColumn<TilePodcastItem>([&] {
        return QList<TilePodcastItem *>{new TilePodcastItem(context, episode(5, 0, 0, 530, 3), program())};
    });
    // A row shows the bare reply count, whereas a recommendation card wraps it in words.
    EXPECT_EQ(rows[0]->replyButton()->text(), QStringLiteral("3"));
    QTest::mouseClick(rows[0]->replyButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(waitFor([this] { return window->findChild<PanelPodReplyList *>() != nullptr; }));
}

TEST_F(PodcastTileTest, ARecommendationCardCountsAViewOnlyFromItsThumbnailAndHasNoLikeForAListenedRecord)
{
    ModelPodcast fromServer;
    fromServer.progInfo = program();
    // The picture's address points at the fake server, so loading it stays inside the test.
    fromServer.progInfo.thumb = server.origin().toString() + QStringLiteral("/img/pc_14001_t.jpg");
    fromServer.itemList = {episode(5, 0, 0, 530, 0)};
    ModelPodcast withReplies = fromServer;
    withReplies.itemList = {episode(6, 0, 0, 530, 12)};
    ModelPodcast listened = fromServer;
    // These two times are all that sets this record apart from the first one, and they are what
    // makes the card drop its like and reply buttons.
    listened.savedTime = 10;
    listened.playbackTime = 100;
    const QList<TilePodcastRecommend *> cards = showColumn<TilePodcastRecommend>([&] {
        return QList<TilePodcastRecommend *>{new TilePodcastRecommend(context, fromServer), new TilePodcastRecommend(context, withReplies),
                                             new TilePodcastRecommend(context, listened)};
    });
    ASSERT_NE(cards[0]->replyButton(), nullptr);
    // With no replies the label carries no number; 12 replies put the count in it.
    EXPECT_EQ(cards[0]->replyButton()->text(), QStringLiteral("댓글"));
    EXPECT_EQ(cards[1]->replyButton()->text(), QStringLiteral("댓글 12개"));
    // The buttons are not created at all for a listened record, so code using these getters must
    // expect null.
    EXPECT_EQ(cards[2]->likeButton(), nullptr);
    EXPECT_EQ(cards[2]->replyButton(), nullptr);
    // The programme's thumbnail sits on the card's thumbnail button.
    auto *thumb = cards[0]->thumbButton()->findChild<RoziziImageView *>(QStringLiteral("recommendThumbPicture"));
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->options().path, fromServer.progInfo.thumb);
    // The picture covers the whole button, so a tap anywhere on it has to count as a tap on the
    // thumbnail.
    EXPECT_EQ(thumb->geometry(), cards[0]->thumbButton()->rect());

    // The title is tapped first, while no view is recorded, so the single view found later must
    // come from the thumbnail.
    QTest::mouseClick(cards[0]->titleButton(), Qt::LeftButton);
    // Gives a wrongly sent view time to arrive; without it the emptiness check would pass too
    // early.
    settle();
    EXPECT_TRUE(server.requestsTo(kRecommendView).isEmpty());
    QTest::mouseClick(cards[0]->thumbButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([this] { return server.requestsTo(kRecommendView).size() == 1; }));
    EXPECT_EQ(param(server.requestsTo(kRecommendView).first(), QStringLiteral("itemID")), QStringLiteral("5"));
}

TEST_F(PodcastTileTest, ALikeOnARecommendationCardIsSentOnceAndShownWhenItSucceeds)
{
    ModelPodcast podcast;
    podcast.progInfo = program();
    podcast.itemList = {episode(5)};
    const QList<TilePodcastRecommend *> cards = showColumn<TilePodcastRecommend>([&] {
        return QList<TilePodcastRecommend *>{new TilePodcastRecommend(context, podcast)};
    });
    settle();
    // The starting state matters: a tap on an episode already liked would take the like back
    // instead.
    EXPECT_FALSE(cards[0]->liked());
    QTest::mouseClick(cards[0]->likeButton(), Qt::LeftButton);
    // Busy: a second press meanwhile sends nothing.
    EXPECT_FALSE(cards[0]->likeButton()->isEnabled());
    // The disabled button drops this click, which keeps the request count at one.
    QTest::mouseClick(cards[0]->likeButton(), Qt::LeftButton);
    // Waits for both the like and the enabled button, so the request is finished before requests
    // are counted.
    EXPECT_TRUE(waitFor([&] { return cards[0]->liked() && cards[0]->likeButton()->isEnabled(); }));
    EXPECT_EQ(server.requestsTo(QStringLiteral("/50/03/SetInfo_Podcast_Item_Feel.asp")).size(), 1);
}

// Two cards of one episode (as the podcast page and a list shown under it hold them): the like
// given on one shows on the other, whose tap then takes it back, once.
TEST_F(PodcastTileTest, AnEpisodeLikedOnOneCardIsLikedOnTheOtherWhoseTapTakesItBack)
{
    ModelPodcast podcast;
    podcast.progInfo = program();
    podcast.itemList = {episode(5)};
    const QList<TilePodcastRecommend *> cards = showColumn<TilePodcastRecommend>([&] {
        // Two separate cards with nothing in common but the episode, so the like can pass between
        // them only through shared state.
        return QList<TilePodcastRecommend *>{new TilePodcastRecommend(context, podcast), new TilePodcastRecommend(context, podcast)};
    });
    settle();
    QTest::mouseClick(cards[0]->likeButton(), Qt::LeftButton);
    // The second card's button must be enabled as well, because it is clicked next and a disabled
    // one would ignore the click.
    EXPECT_TRUE(waitFor([&] { return cards[0]->liked() && cards[1]->liked() && cards[1]->likeButton()->isEnabled(); }));
    QTest::mouseClick(cards[1]->likeButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return !cards[0]->liked() && !cards[1]->liked(); }));
    // Still one like request: the second card knew the episode was liked and used the separate
    // path for taking it back.
    EXPECT_EQ(server.requestsTo(QStringLiteral("/50/03/SetInfo_Podcast_Item_Feel.asp")).size(), 1);
    const QList<fakes::RecordedRequest> unlikes = server.requestsTo(QStringLiteral("/50/03/ModifyInfo_Podcast_Item_Like.asp"));
    ASSERT_EQ(unlikes.size(), 1);
    EXPECT_EQ(param(unlikes.first(), QStringLiteral("feelType")), QStringLiteral("2"));
}

TEST_F(PodcastTileTest, AProgrammeRowSubscribesOnlyASignedInListener)
{
    // The category given here must come back in the subscribe request at the end of the test.
    ModelPodcastProgram music = program(14003, 2);
    const QList<TilePodcastProgram *> rows = showColumn<TilePodcastProgram>([&] {
        return QList<TilePodcastProgram *>{new TilePodcastProgram(context, music)};
    });
    TwoStateButton *button = rows[0]->subscribeButton();
    EXPECT_FALSE(button->state());

    signIn(false);
    // The fixture's sign-in and the login service's flag are switched together, here and below, so
    // that both give the same answer.
    login.signedIn = false;
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("로그인이 필요합니다.")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("취소")));
    settle();
    // Declining the login leaves the button off and sends nothing.
    EXPECT_FALSE(button->state());
    EXPECT_TRUE(server.requestsTo(kSubscribe).isEmpty());

    signIn(true);
    login.signedIn = true;
    server.route(kSubscribe, FakeReply::json(R"({"result":"ERR"})"));
    QTest::mouseClick(button, Qt::LeftButton);
    // The request is recorded before its answer is handled, so its arrival alone does not show
    // that the refusal has been dealt with.
    EXPECT_TRUE(waitFor([this] { return server.requestsTo(kSubscribe).size() == 1; }));
    // The refusal has been answered once the button takes taps again.
    EXPECT_TRUE(waitFor([&] { return !button->isBusy(); }));
    EXPECT_FALSE(button->state());

    server.route(kSubscribe, FakeReply::json(R"({"result":"SUC"})"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return button->state(); }));
    // The refused request is recorded too, so the accepted one is the last, not the first.
    const fakes::RecordedRequest sent = server.requestsTo(kSubscribe).last();
    EXPECT_EQ(param(sent, QStringLiteral("category")), QStringLiteral("2"));
    EXPECT_EQ(param(sent, QStringLiteral("subscribe")), QStringLiteral("1"));
    // Must stop the test when the list is empty, because first() on an empty QList is undefined.
    ASSERT_FALSE(myData.subscribedPodcasts().items().isEmpty());
    EXPECT_EQ(myData.subscribedPodcasts().items().first().progID, 14003);
}

TEST_F(PodcastTileTest, AListenedRowShowsHowFarItWasHeard)
{
    struct Case
    {
        // Both times are optional; a record that has neither shows an empty bar.
        std::optional<int> saved;
        std::optional<int> length;
        double expected;
    };
    // The bar follows the same limits as ratio: 300 of 600 is half, 120 of an unknown length of 0
    // is full.
    const QList<Case> cases = {{300, 600, 0.5}, {0, 0, 0.0}, {120, 0, 1.0}, {std::nullopt, std::nullopt, 0.0}};
    const QList<TilePodcastListen *> rows = showColumn<TilePodcastListen>([&] {
        QList<TilePodcastListen *> made;
        for (const Case &c : cases) {
            ModelPodcast listened;
            listened.progInfo = program();
            listened.itemList = {episode(5)};
            listened.savedTime = c.saved;
            listened.playbackTime = c.length;
            made.append(new TilePodcastListen(context, listened));
        }
        return made;
    });
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_DOUBLE_EQ(rows[i]->progressBar()->value(), cases[i].expected) << i;
}

TEST_F(PodcastTileTest, ASquareCardRunsItsCallbackOrOpensTheEpisodeList)
{
    // The callback writes here by reference, so the count must outlive every tap, which it does as
    // a local of the test.
    int taps = 0;
    const QList<TilePodcastSquare *> cards = showColumn<TilePodcastSquare>([&] {
        // A tap callback is a coroutine; this one never waits, so it is done as soon as it has
        // counted.
        TilePodcastSquare::OnTap onTap = [&taps]() -> QCoro::Task<void> {
            ++taps;
            co_return;
        };
        return QList<TilePodcastSquare *>{new TilePodcastSquare(context, program(14001)),
                                          new TilePodcastSquare(context, program(14002), episode(7), onTap)};
    });
    EXPECT_EQ(cards[0]->titleLabel()->text(), QStringLiteral("시사 한입"));
    // A card given an episode is titled after it; without one it takes the programme's name, as
    // the first card does.
    EXPECT_EQ(cards[1]->titleLabel()->text(), QStringLiteral("7회"));
    // The card with a callback goes first, while no episode list exists, so the null check shows
    // that the callback replaces the default of opening one.
    QTest::mouseClick(cards[1], Qt::LeftButton);
    settle();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(window->findChild<RoutePodcastEpisodeList *>(), nullptr);
    QTest::mouseClick(cards[0], Qt::LeftButton);
    // The list appears only after the tap has been handled, and its programme number ties it to
    // the first card.
    EXPECT_TRUE(waitFor([this] {
        const auto *list = window->findChild<RoutePodcastEpisodeList *>();
        return list && list->progID() == 14001;
    }));
}

} // namespace
