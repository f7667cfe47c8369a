/*
 * Tests the programme tile of the schedule: its layout, the loading of its song list on expansion,
 * the subscribe button and the picture that leads to the programme's home. Tiles are built either
 * directly from tile data or through the profile builder, and songs come from a loader the test
 * controls or from the fake server. Subscription tests share a helper that waits until a change
 * has ended, including the reading back of the subscriptions when no answer came. Several tests
 * loop over cases in one window, so they clear requests, dialogs and subscriptions between rounds.
 */
#include "app/controllers/controller_route_program_list.h"
#include "app/routes/route_program_home.h"
#include "app/routes/route_program_list.h"
#include "app/services/write_read_back.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/expandable_row.h"
#include "app/widgets/tiles/tile_program.h"
#include "platform/network_image_cache.h"
#include "tests/app/widgets/schedule/schedule_fixture.h"
#include "tests/support/test_images.h"
#include "toolkit/bounded_label.h"
#include "toolkit/completer.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>

using namespace schedule_testing;
using fakes::FakeReply;

namespace {

// An empty loader will do for tiles that are never expanded. The day is passed in because the
// on-air marks depend on whether it is today.
ProgramTileData tileData(SongListLoader songs, QDateTime day, bool onAir = false)
{
    ProgramTileData data;
    data.channel = 1;
    data.pid = 2004;
    data.timeText = QStringLiteral("09:00 ~ 12:00");
    data.name = QStringLiteral("오전의 음악 정원");
    data.picture = TileProgram::defaultPicture();
    data.day = std::move(day);
    data.onAir = onAir;
    data.subscribed = false;
    data.songs = std::move(songs);
    return data;
}

TEST(ProgramTile, ListHeightFollowsTheSongCount)
{
    // The figures fit 75 px a song plus 6: one song gives 81 and four give 306. Five would need
    // 381 but stay at 306, so longer lists are held at the height of four. An empty list does not
    // follow the sum, which would give 6; it has 50.
    const std::pair<int, int> cases[] = {{0, 50}, {1, 81}, {4, 306}, {5, 306}, {7, 306}};
    for (const auto &[songs, height] : cases)
        EXPECT_EQ(TileProgram::listHeightFor(songs), height) << songs;
}

// The my page's square tile of a subscribed programme: a name of up to two lines shows whole;
// a longer one ends in "…" on the second line, every line it shows inside the label's height.
TEST(ProgramSquare, ANameLongerThanTwoLinesEndsInAnEllipsisOnTheSecond)
{
    const struct
    {
        QString name;
        bool cut;
    } cases[] = {
        {QStringLiteral("아침 음악"), false},
        {QStringLiteral("김민지의 아침을 여는 상쾌한 클래식 음악 산책과 함께하는 출근길 이야기"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ModelSubscribeProg subscription;
        subscription.ch = 1;
        subscription.pid = 2004;
        subscription.progName = c.name;
        std::unique_ptr<QAbstractButton> tile(tileProgramSubscribeSquare(toolkit::AppContext(), subscription));
        tile->show();
        // Lets the pending show and layout events run, since the lines can only be broken once the
        // label has its real width.
        QCoreApplication::processEvents();
        auto *name = tile->findChild<toolkit::BoundedLabel *>(QStringLiteral("programSquareName"));
        ASSERT_NE(name, nullptr);
        const QStringList lines = name->shownLines();
        EXPECT_LE(lines.size(), 2);
        // Guards against a line that is counted as shown but cut off below: the lines' heights
        // together must fit into the label.
        EXPECT_LE(int(lines.size()) * name->fontMetrics().height(), name->height());
        for (const QString &line : lines)
            EXPECT_LE(name->fontMetrics().horizontalAdvance(line), name->width()) << line.toStdString();
        EXPECT_EQ(lines.constLast().endsWith(QChar(0x2026)), c.cut);
        // Only the drawn lines are shortened; text() keeps the whole name.
        EXPECT_EQ(name->text(), c.name);
    }
}

class ProgramTileTest : public ScheduleTest
{
protected:
    // Lets a change of the subscription pressed just now end as reply makes it: past the wait
    // of one never answered, and past the second look of a read-back after no answer.
    void answerTheChange(const FakeReply &reply)
    {
        // Also makes sure that the tap was taken. As in other helpers, a failed ASSERT leaves only
        // this function, and the test goes on to its own checks.
        ASSERT_TRUE(waitFor([this] { return !server.requestsTo(kSubscribeProgram).isEmpty(); }));
        // A connection closed without an answer fails by itself, so only the request that is never
        // answered has to be waited out: five seconds and a margin of 100 ms.
        if (reply.kind == FakeReply::Kind::NeverAnswer)
            settle(5100); // the request's time-out
        // An answer, even a refusal, settles the change by itself, so there is no read-back to
        // wait for.
        if (reply.kind != FakeReply::Kind::Respond) {
            ASSERT_TRUE(waitFor([this] { return !server.requestsTo(kSubscribedPrograms).isEmpty(); }));
            ASSERT_TRUE(testing_support::waitForAnswers()); // the read-back has told
            // If the first look does not show the change, a second one follows after
            // kSecondLookMs; checking before that would find the change undecided.
            settle(WriteReadBack::kSecondLookMs + 100);
        }
    }
};

TEST_F(ProgramTileTest, UseHomeGivesTheButtonAndMusicTheExpandIcon)
{
    struct Case
    {
        int useHome;
        int music;
    };
    // UseHome 2 is there to show that only the value 1 gives a button, not just any value other
    // than 0.
    for (const Case c : {Case{1, 1}, Case{0, 1}, Case{2, 0}, Case{1, 0}}) {
        int loads = 0;
        SongListLoader songs = [&loads]() -> QCoro::Task<QList<ModelSong>> {
            // Counted inside the coroutine, so the number tells how often the tile really asked
            // for songs.
            ++loads;
            co_return QList<ModelSong>{};
        };
        showTile([&] { return tileProgramProfile(1, context, songs, now(), false, programme(2004, c.useHome, c.music), {}); });
        const std::string label = "UseHome " + std::to_string(c.useHome) + ", Music " + std::to_string(c.music);
        EXPECT_EQ(tile->subscribeButton() != nullptr, c.useHome == 1) << label;
        EXPECT_EQ(tile->expandIcon() != nullptr, c.music == 1) << label;
        // With Music 0 the same tap must neither expand the row nor start a load.
        tapHeader(tile);
        EXPECT_EQ(tile->isExpanded(), c.music == 1) << label;
        EXPECT_EQ(loads, c.music == 1 ? 1 : 0) << label;
    }
}

TEST_F(ProgramTileTest, OnAirMarksShowOnlyForTodayWhileOnAir)
{
    struct Case
    {
        bool onAir;
        int daysAgo;
        bool marks;
    };
    for (const Case c : {Case{true, 0, true}, Case{true, 1, false}, Case{false, 0, false}}) {
        // The loader is left empty because these tiles are not expanded.
        showTile([&] { return new TileProgram(context, tileData({}, now().addDays(-c.daysAgo), c.onAir), TileProgram::Callbacks::profile); });
        const std::string label = std::string(c.onAir ? "on air, " : "off air, ") + std::to_string(c.daysAgo) + " days ago";
        // A tile without a badge and a tile with a hidden one both count as unmarked, so the
        // pointer is tested first. isVisibleTo asks about visibility within the tile, whatever the
        // state of the window around it.
        EXPECT_EQ(tile->onAirBadge() && tile->onAirBadge()->isVisibleTo(tile), c.marks) << label;
        // A widget's style may set its palette only when it is polished, so the colour is read
        // after that.
        tile->timeLabel()->ensurePolished();
        EXPECT_EQ(tile->timeLabel()->palette().color(QPalette::WindowText) == QColor(0xEB, 0x44, 0x38), c.marks) << label;
    }
}

// The picture is 108 px wide at its own height, the on-air badge lying over its bottom.
TEST_F(ProgramTileTest, ThePictureIsAsHighAsItsAspectMakesIt)
{
    // A directory of its own keeps pictures from earlier runs out of the test. It is declared
    // before the cache that writes into it, and is removed when the test ends.
    QTemporaryDir cacheDir;
    RoziziImageView::setCacheForTesting(std::make_shared<platform::NetworkImageCache>(
        platform::ImageCacheConfig{QStringLiteral("tiles"), 7LL * 24 * 3600 * 1000, 100, cacheDir.path()}));
    // The picture is 50 by 100, so at a width of 108 it is scaled by 2.16 and becomes 216 high,
    // twice the default picture's 108.
    server.route(QStringLiteral("/upload/img_new/tall.png"),
                 FakeReply::bytes(testing_support::pngBytes(Qt::blue, QSize(50, 100)), "image/png"));
    struct Case
    {
        QString picture;
        QSize size;
    };
    const Case cases[] = {
        {TileProgram::defaultPicture(), QSize(108, 108)},
        {server.origin().toString() + QStringLiteral("/upload/img_new/tall.png"), QSize(108, 216)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picture.toStdString());
        ProgramTileData data = tileData({}, now(), true);
        data.picture = c.picture;
        showTile([&] { return new TileProgram(context, data, TileProgram::Callbacks::profile); });
        auto *view = tile->pictureButton()->findChild<RoziziImageView *>();
        ASSERT_NE(view, nullptr);
        // The height follows from the loaded picture, so the sizes mean something only once the
        // view has reached this state.
        ASSERT_TRUE(waitFor([&] { return view->state() == RoziziImageView::State::picture; }));
        settle(0);
        EXPECT_EQ(tile->pictureButton()->size(), c.size);
        EXPECT_EQ(view->size(), c.size);
        // The badge sits on the picture's bottom edge, inside it.
        const QRect badge(tile->onAirBadge()->mapTo(tile->pictureButton(), QPoint(0, 0)), tile->onAirBadge()->size());
        EXPECT_TRUE(tile->onAirBadge()->isVisibleTo(tile));
        EXPECT_TRUE(QRect(QPoint(0, 0), c.size).contains(badge));
        // QRect::bottom() is the last row inside the rectangle, one less than the height: 107 for
        // the default picture and 215 for the tall one.
        EXPECT_EQ(badge.bottom(), c.size.height() - 1);
        EXPECT_GE(tile->row()->header()->height(), c.size.height());
    }
    // The cache is shared by the image views and would otherwise stay in use after its directory
    // is gone.
    RoziziImageView::setCacheForTesting(nullptr);
}

// Expanding again asks again; an answer for an earlier expansion is dropped.
TEST_F(ProgramTileTest, ExpandCollapseExpandShowsOnlyTheLastAnswer)
{
    // One completer for each load the tile starts, in order, so that the test can answer them in
    // any order it likes.
    QList<toolkit::Completer<QList<ModelSong>>> answers;
    SongListLoader songs = [&answers]() -> QCoro::Task<QList<ModelSong>> {
        answers.append(toolkit::Completer<QList<ModelSong>>());
        // The future is moved into the coroutine's own frame before waiting. A reference into the
        // list would not do, because the next expansion appends to it and can move its elements.
        auto waiting = answers.last().future();
        co_return co_await std::move(waiting);
    };
    showTile([&] { return new TileProgram(context, tileData(songs, now()), TileProgram::Callbacks::profile); });
    tapHeader(tile);
    EXPECT_TRUE(tile->isLoading());
    EXPECT_EQ(tile->songBox()->state(), LoadState::loading);
    // Collapses, and the next tap expands again; the first load is still unanswered, which is why
    // two are waiting afterwards.
    tapHeader(tile);
    tapHeader(tile);
    ASSERT_EQ(answers.size(), 2);
    // The second load is answered first, with one song. If the late, empty answer to the first
    // were then taken, the tile would hold no songs and be 50 px high instead of 81.
    answers[1].complete(QList<ModelSong>{ModelSong::fromJson(songJson(1))});
    settle(0);
    answers[0].complete(QList<ModelSong>{});
    settle(0);
    ASSERT_TRUE(tile->songs());
    EXPECT_EQ(tile->songs()->size(), 1);
    EXPECT_EQ(tile->listHeight(), 81);
    EXPECT_EQ(tile->songBox()->height(), 81);
    EXPECT_EQ(tile->songBox()->state(), LoadState::ready);
    EXPECT_FALSE(tile->isLoading());
}

// The list rebuilt (search, day, sign-in) while a tile's songs load: the failure that comes
// afterwards is logged for its own programme and touches no tile, not even one built since
// in the memory the deleted tile left.
TEST_F(ProgramTileTest, SongsFailingAfterTheTileWasDeletedAreLoggedForTheirProgramme)
{
    testing_support::LogCapture captured;
    // Declared outside the tile and captured by reference, so it can still be completed after the
    // tile has been deleted.
    toolkit::Completer<QList<ModelSong>> answer;
    SongListLoader songs = [&answer]() { return answer.future(); };
    showTile([&] { return new TileProgram(context, tileData(songs, now()), TileProgram::Callbacks::profile); });
    tapHeader(tile);
    ASSERT_TRUE(tile->isLoading());
    // Read before the delete, as the replacement is to have the same parent and the tile cannot be
    // asked afterwards.
    QWidget *holder = tile->parentWidget();
    delete tile;
    ProgramTileData other = tileData({}, now());
    // A different number, so that the log shows whether the message was made for the deleted
    // tile's programme or for the tile that now stands in its place.
    other.pid = 9999;
    auto *rebuilt = new TileProgram(context, other, TileProgram::Callbacks::profile, {}, holder);
    tile = rebuilt;
    // The load ends only now, with the tile that started it gone. What the message needs, here the
    // number 2004, must therefore have been kept apart from the tile.
    answer.completeError(std::make_exception_ptr(std::runtime_error("connection reset")));
    settle(0);
    EXPECT_TRUE(captured.contains(QStringLiteral("songs of 2004 not loaded: connection reset")));
    EXPECT_FALSE(log.contains(QStringLiteral("songs of 9999")));
    // The new tile was never expanded, so any loading state in it could only have come from the
    // old load.
    EXPECT_FALSE(rebuilt->isLoading());
}

// A failed request and a reply without its result end in the error; expanding again asks again.
TEST_F(ProgramTileTest, SongsThatFailOrCannotBeReadShowTheErrorUntilExpandedAgain)
{
    // Outlives the tiles' loads within the test, which matters because the loader captures it by
    // reference; the day is captured by value.
    const RouteProgramListController schedule(context);
    // The second reply does hold two songs and lacks only its result, so songs without a success
    // mark must count as a failure and not be shown.
    for (const FakeReply &failure : {FakeReply::closeWithoutAnswer(), FakeReply::json(songsBody(2, false))}) {
        server.route(kSongList, failure);
        const QDateTime day = now();
        SongListLoader songs = [&schedule, day]() { return schedule.songs(day, 2004); };
        showTile([&] { return new TileProgram(context, tileData(songs, day), TileProgram::Callbacks::profile); });
        tapHeader(tile);
        ASSERT_TRUE(waitFor([this] { return !tile->isLoading(); }));
        EXPECT_EQ(tile->songBox()->state(), LoadState::error);

        // The new reply succeeds with no songs, which has to end in the empty state and its
        // message, at a height of 50, and not in the error again.
        server.route(kSongList, FakeReply::json(songsBody(0)));
        // The request that failed is forgotten, so the single request expected at the end is the
        // one made by expanding again.
        server.clearRequests();
        // The first tap collapses the tile and the second expands it; only the second may ask the
        // server.
        tapHeader(tile);
        tapHeader(tile);
        ASSERT_TRUE(waitFor([this] { return !tile->isLoading(); }));
        EXPECT_EQ(tile->songBox()->state(), LoadState::empty);
        EXPECT_EQ(tile->findChild<QLabel *>(QStringLiteral("asyncEmpty"))->text(), QStringLiteral("선곡된 내용이 없습니다"));
        EXPECT_EQ(tile->listHeight(), 50);
        EXPECT_EQ(server.requestsTo(kSongList).size(), 1);
    }
}

TEST_F(ProgramTileTest, SignedOutSubscribeAsksToLogInThenRefreshesAndStaysOff)
{
    login.signedIn = false;
    int refreshes = 0;
    showTile([&] {
        return tileProgramProfile(1, context, {}, now(), false, programme(2004), [&refreshes] { ++refreshes; });
    });
    QTest::mouseClick(tile->subscribeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("로그인이 필요합니다.")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    ASSERT_EQ(login.loginPages, 1);
    // Popping the login page with this result is how it reports success to the code waiting for
    // it.
    window->pop(QVariant(QVariantMap{{QStringLiteral("Result"), QStringLiteral("SUC")}}));
    ASSERT_TRUE(waitFor([&] { return refreshes == 1; }));
    EXPECT_EQ(tile->subscribeButton()->text(), QStringLiteral("구독하기+"));
    // Logging in leads to a refresh, not to the subscription that was first tapped, so the button
    // keeps its unsubscribed text and nothing is sent.
    EXPECT_TRUE(server.requestsTo(kSubscribeProgram).isEmpty());
}

// A change without an answer may have been made: the member's subscriptions are read back
// (once more two seconds later before the change is taken as not made) and decide: made is
// told as made, not made says nothing, and the button shows what they hold.
TEST_F(ProgramTileTest, SubscribeTurnsOnlyOnSucAndSaysSoWhileShown)
{
    struct Case
    {
        const char *name;
        FakeReply reply;
        bool heldByServer; // in the subscriptions read again
        bool subscribed;
    };
    // For the two answered cases heldByServer contradicts the answer on purpose: if the list were
    // consulted after "SUC" or after a refusal, the expected state would come out the wrong way
    // round.
    const Case cases[] = {
        {"SUC", FakeReply::json(subscribeBody(QStringLiteral("SUC"))), false, true},
        {"refused", FakeReply::json(subscribeBody(QStringLiteral("ERR"))), true, false},
        {"no reply, not made", FakeReply::closeWithoutAnswer(), false, false},
        {"no reply, made", FakeReply::closeWithoutAnswer(), true, true},
        {"timed out, made", FakeReply::never(), true, true},
    };
    for (const Case &c : cases) {
        // A case that ends subscribed leaves the programme in myData, and the next tap would then
        // cancel instead of subscribe.
        myData.removeSubscribedPrograms(2004);
        server.route(kSubscribeProgram, c.reply);
        // Programme 2003 is in the list either way, so the decision has to rest on finding 2004
        // and not on the list having entries.
        server.route(kSubscribedPrograms, FakeReply::json(subscriptionsBody(c.heldByServer ? QList<int>{2003, 2004} : QList<int>{2003})));
        // The tile is given channel 2 while programme() sets ch to 1; the request checked below
        // must carry the 2.
        showTile([&] { return tileProgramProfile(2, context, {}, now(), false, programme(2004), {}); });
        QTest::mouseClick(tile->subscribeButton(), Qt::LeftButton);
        answerTheChange(c.reply);
        ASSERT_TRUE(waitFor([this] { return !tile->subscribeButton()->isBusy(); })) << c.name;
        settle();
        EXPECT_EQ(tile->subscribeButton()->state(), c.subscribed) << c.name;
        EXPECT_EQ(myData.checkSubscribedPrograms(2004), c.subscribed) << c.name;
        // The message is expected in exactly the cases that end subscribed; a change found not to
        // have been made stays silent here.
        EXPECT_EQ(dialogText().contains(QStringLiteral("구독 설정했습니다.")), c.subscribed) << c.name;
        // Read again only when no answer came.
        EXPECT_EQ(server.requestsTo(kSubscribedPrograms).isEmpty(), c.reply.kind == FakeReply::Kind::Respond) << c.name;
        const QList<fakes::RecordedRequest> sent = server.requestsTo(kSubscribeProgram);
        ASSERT_FALSE(sent.isEmpty()) << c.name; // a request without an answer is tried again
        EXPECT_EQ(param(sent.first(), QStringLiteral("ch")), QStringLiteral("2")) << c.name;
        EXPECT_EQ(param(sent.first(), QStringLiteral("subscribe")), QStringLiteral("1")) << c.name;
        // answerTheChange waits for the first request to appear, so one left from this round would
        // end that wait too early in the next.
        server.clearRequests();
        // A message still open would lie over the next tile and its text would be read as that
        // case's; cases without a message have nothing to close.
        if (dialog())
            tapBarrier();
    }
}

TEST_F(ProgramTileTest, AFailingCancelStaysSubscribedAndASucceedingOneSaysSo)
{
    struct Case
    {
        const char *name;
        FakeReply reply;
        // The sense is the reverse of the subscribing test: the programme still being listed means
        // that the cancel was not made.
        bool heldByServer;
        bool cancelled;
    };
    const Case cases[] = {
        {"refused", FakeReply::json(subscribeBody(QStringLiteral("ERR"))), true, false},
        {"SUC", FakeReply::json(subscribeBody(QStringLiteral("SUC"))), false, true},
        {"timed out, made", FakeReply::never(), false, true},
        {"timed out, not made", FakeReply::never(), true, false},
    };
    for (const Case &c : cases) {
        ModelSubscribeProg mine;
        mine.pid = 2004;
        // Added only when missing, since a case that failed to cancel leaves the subscription in
        // place: "refused" keeps it for "SUC", which removes it, so the next case adds it again.
        if (!myData.checkSubscribedPrograms(2004))
            myData.addSubscribedPrograms(mine);
        server.route(kSubscribeProgram, c.reply);
        server.route(kSubscribedPrograms, FakeReply::json(subscriptionsBody(c.heldByServer ? QList<int>{2004} : QList<int>{})));
        showTile([&] { return tileProgramProfile(1, context, {}, now(), false, programme(2004), {}); });
        EXPECT_EQ(tile->subscribeButton()->text(), QStringLiteral("구독중")) << c.name;
        QTest::mouseClick(tile->subscribeButton(), Qt::LeftButton);
        answerTheChange(c.reply);
        // The button is busy for as long as the change is undecided, so its text and the member's
        // data are compared only afterwards.
        ASSERT_TRUE(waitFor([this] { return !tile->subscribeButton()->isBusy(); })) << c.name;
        settle();
        EXPECT_EQ(tile->subscribeButton()->text(), c.cancelled ? QStringLiteral("구독하기+") : QStringLiteral("구독중")) << c.name;
        EXPECT_EQ(myData.checkSubscribedPrograms(2004), !c.cancelled) << c.name;
        // Saying that the subscription was cancelled is tied to the outcome and not to the tap.
        EXPECT_EQ(dialogText().contains(QStringLiteral("구독 해제했습니다.")), c.cancelled) << c.name;
        server.clearRequests();
        if (dialog())
            tapBarrier();
    }
}

TEST_F(ProgramTileTest, ATapWhileASubscriptionRunsSendsNothingMore)
{
    // Never answering keeps the first change running for the whole time the second tap is tried.
    server.route(kSubscribeProgram, FakeReply::never());
    showTile([&] { return tileProgramProfile(1, context, {}, now(), false, programme(2004), {}); });
    QTest::mouseClick(tile->subscribeButton(), Qt::LeftButton);
    // The first request must have reached the server before the second tap, or the count of 1
    // below would not show that the tap was ignored.
    ASSERT_TRUE(waitFor([this] { return server.requestsTo(kSubscribeProgram).size() == 1; }));
    QTest::mouseClick(tile->subscribeButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(server.requestsTo(kSubscribeProgram).size(), 1);
    EXPECT_TRUE(tile->subscribeButton()->isBusy());
    // Unanswered, the subscription ends when its request's five seconds are up and the
    // subscriptions read back have told, and the button takes taps again.
    settle(6000);
    ASSERT_TRUE(testing_support::waitForAnswers()); // the read-back has told
    // Leaves room for the second look of the read-back, which comes only after this delay when the
    // first did not show the change.
    settle(WriteReadBack::kSecondLookMs + 100);
    EXPECT_TRUE(waitFor([this] { return !tile->subscribeButton()->isBusy(); }));
}

// The picture opens the home, says there is none, or (no reply) pushes nothing.
TEST_F(ProgramTileTest, ThePictureOpensTheHomeOnlyWhenThereIsOne)
{
    struct Case
    {
        const char *name;
        FakeReply reply;
        bool home;
        QString message;
    };
    // clang-format off
    const QJsonObject withHome{{QStringLiteral("PID"), 2004}, {QStringLiteral("PName"), QStringLiteral("오전의 음악 정원")},
                               {QStringLiteral("UseHome"), 1}};
    // clang-format on
    QJsonObject withoutHome = withHome;
    // Differs from withHome in this one field, so the two outcomes can only be due to UseHome.
    withoutHome.insert(QStringLiteral("UseHome"), 0);
    const Case cases[] = {
        {"home", FakeReply::json(QJsonDocument(withHome).toJson()), true, QString()},
        {"no home", FakeReply::json(QJsonDocument(withoutHome).toJson()), false, RouteProgramHome::kNoProgramHomeMessage},
        {"no reply", FakeReply::closeWithoutAnswer(), false, QStringLiteral("불러오지 못했습니다.")},
    };
    for (const Case &c : cases) {
        server.route(kProgramItem, c.reply);
        showTile([&] { return new TileProgram(context, tileData({}, now()), TileProgram::Callbacks::profile); });
        QTest::mouseClick(tile->pictureButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([this] { return !server.requestsTo(kProgramItem).isEmpty(); })) << c.name;
        // Gives a page or dialog time to appear before looking for either.
        settle();
        if (c.home) {
            ASSERT_TRUE(waitFor([this] { return !window->findChildren<RouteProgramHome *>().isEmpty(); })) << c.name;
        } else {
            // A lost reply is told with a message of its own, different from that of a programme
            // known to have no home.
            ASSERT_TRUE(waitForDialog(c.message)) << c.name;
            EXPECT_TRUE(window->findChildren<RouteProgramHome *>().isEmpty()) << c.name;
        }
        EXPECT_FALSE(tile->isExpanded()) << c.name; // the picture's tap is not the row's
        // Each round waits for a request to kProgramItem, so the one just made must not be found
        // again.
        server.clearRequests();
    }
}

TEST_F(ProgramTileTest, ADoubleClickOnThePictureOpensOneHome)
{
    // clang-format off
    const QJsonObject withHome{{QStringLiteral("PID"), 2004}, {QStringLiteral("PName"), QStringLiteral("오전의 음악 정원")},
                               {QStringLiteral("UseHome"), 1}};
    // clang-format on
    server.route(kProgramItem, FakeReply::json(QJsonDocument(withHome).toJson()));
    showTile([&] { return new TileProgram(context, tileData({}, now()), TileProgram::Callbacks::profile); });
    QTest::mouseClick(tile->pictureButton(), Qt::LeftButton);
    // Sent straight after the first click, before the reply that opens the home can have been
    // handled.
    QTest::mouseClick(tile->pictureButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return !window->findChildren<RouteProgramHome *>().isEmpty(); }));
    // Waits on after the first home has appeared, so that a second one, if opened, would be there
    // to be counted.
    settle();
    EXPECT_EQ(window->findChildren<RouteProgramHome *>().size(), 1);
    // The second tap is stopped before it asks the server, not only before it opens a page.
    EXPECT_EQ(server.requestsTo(kProgramItem).size(), 1);
}

} // namespace
