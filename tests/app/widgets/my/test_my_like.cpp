/*
 * Checks the likes page against a fake server: a test routes JSON answers to the list addresses,
 * opens the page and reads its rows, blocks, states and the clipboard. The row builders serve both
 * the routed answers and the model parsers, so the export and grouping tests run without a page on
 * models read from the same JSON. Routes are set before open(), because opening starts the fetch.
 * A test that opens twice calls myData.reset() in between, since the lists are held outside the
 * page.
 */
#include "app/routes/route_my_like.h"
#include "app/routes/route_my_like_p.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/tab_strip.h"
#include "app/widgets/tiles/tile_song.h"
#include "platform/network_image_cache.h"
#include "tests/app/widgets/my/my_fixture.h"
#include "tests/app/widgets/replies/reply_fixture.h"
#include "tests/support/test_images.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QPushButton>
#include <QTemporaryDir>

using namespace reply_testing;
using fakes::FakeReply;

namespace {

using my_testing::kModifyLike;
using my_testing::kSongs;
const QString kPodcasts = QStringLiteral("/50/03/GetInfo_Podcast_LikeList.asp");

// The rows start out liked, with myLike at 1. Without alterTitle the key is still sent, holding an
// empty string.
QJsonObject song(int pk, const QString &songID, const QString &artist, const QString &title, const QString &alterTitle = {})
{
    // clang-format off
    return QJsonObject{{QStringLiteral("SongProgPK"), pk}, {QStringLiteral("SongID"), songID}, {QStringLiteral("Artist"), artist},
        {QStringLiteral("Title"), title}, {QStringLiteral("AlterTitle"), alterTitle}, {QStringLiteral("StartTime"), QStringLiteral("08:03")},
        {QStringLiteral("myLike"), 1}};
    // clang-format on
}

FakeReply songs(const QList<QJsonObject> &list)
{
    QJsonArray rows;
    for (const QJsonObject &row : list)
        rows.append(row);
    return FakeReply::json(QJsonDocument(QJsonObject{{QStringLiteral("MySongList"), rows}}).toJson());
}

// A liked entry: the programme and, unless itemID is 0, one episode side by side.
QJsonObject liked(int progID, const QString &progName, int itemID)
{
    QJsonObject entry{{QStringLiteral("progID"), progID}, {QStringLiteral("progName"), progName}};
    // With itemID 0 both episode keys stay out of the object instead of being sent as 0 and an
    // empty title. With 11 the title becomes "11화".
    if (itemID > 0) {
        entry.insert(QStringLiteral("itemID"), itemID);
        entry.insert(QStringLiteral("itemTitle"), QStringLiteral("%1화").arg(itemID));
    }
    return entry;
}

FakeReply podcasts(const QList<QJsonObject> &list)
{
    // An empty list still gives a well-formed answer with an empty array under the key, so the
    // page sees "no likes" and not a failure.
    QJsonArray rows;
    for (const QJsonObject &row : list)
        rows.append(row);
    return FakeReply::json(QJsonDocument(QJsonObject{{QStringLiteral("MyPodcast"), rows}}).toJson());
}

ModelSong modelSong(const QString &songID, const QString &artist, const QString &title, const QString &alterTitle)
{
    // Goes through fromJson so that the models are read just as from a server answer. The key is 1
    // for each song, as the exported text doesn't show it.
    return ModelSong::fromJson(song(1, songID, artist, title, alterTitle));
}

class MyLikeTest : public ReplyTest
{
public:
    RouteMyLike *open()
    {
        page = show<RouteMyLike>([this] { return new RouteMyLike(context); });
        idle();
        return page;
    }
    void idle()
    {
        // Loading has to end before settle() runs. A wait that runs out is not reported here; it
        // shows in the checks that follow.
        waitFor([this] { return !page->isLoading(); });
        settle();
    }

    // Set by open() and null before it, so idle() may not be called first.
    RouteMyLike *page = nullptr;
};

} // namespace

// The export byte for byte: the head, the day, then one line per song with an empty line
// between; a song without a catalogue entry by its other title.
TEST(MyLikeExport, TextByteForByte)
{
    // Both songs carry an other title, and only the ID decides which one is used: "100" gives "A -
    // T" and not "A - X", "0" gives "B - U" and not "B - Y".
    const QList<ModelSong> list{modelSong(QStringLiteral("100"), QStringLiteral("A"), QStringLiteral("T"), QStringLiteral("X")),
                                modelSong(QStringLiteral("0"), QStringLiteral("B"), QStringLiteral("Y"), QStringLiteral("U"))};
    // The day is an argument, so the text doesn't depend on the clock; month 5 and day 1 must come
    // out padded as 05-01.
    EXPECT_EQ(RouteMyLike::exportText(list, QDate(2024, 5, 1)),
              QStringLiteral("[ VAVdod에서 내가 좋아요한 음악 ]\n\n내보낸 날 : 2024-05-01\n\nA - T\n\nB - U\n"));
}

// Groups go by name and not by ID: programmes 1 and 3 are both called "가", so episodes 11 and 31
// end up in one group that keeps the ID 1 of its first entry. An entry without an episode opens no
// group.
TEST(MyLikeGroups, ByProgrammeNameInFirstOrder)
{
    auto entry = [](int progID, const char *name, int itemID) { return ModelPodcast::fromJson(liked(progID, QString::fromUtf8(name), itemID)); };
    struct Case
    {
        const char *name;
        QList<ModelPodcast> liked;
        QStringList programs;
        QList<QList<int>> episodes;
        QList<int> programIDs;
    };
    const Case cases[] = {
        {"two episodes of one programme", {entry(1, "가", 11), entry(1, "가", 12)}, {"가"}, {{11, 12}}, {1}},
        {"shared name under the first", {entry(1, "가", 11), entry(2, "나", 21), entry(3, "가", 31)}, {"가", "나"}, {{11, 31}, {21}}, {1, 2}},
        {"an entry without episode", {entry(1, "가", 0), entry(2, "나", 21)}, {"나"}, {{21}}, {2}},
        {"none", {}, {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LikedPodcastGroups groups = LikedPodcastGroups::of(c.liked);
        QStringList names;
        QList<int> ids;
        QList<QList<int>> episodes;
        // Names, IDs and episode lists are collected in the order of groups.programs, so that
        // position n means the same programme in all three comparisons.
        for (const ModelPodcastProgram &program : groups.programs) {
            names.append(program.progName);
            ids.append(program.progID);
            QList<int> items;
            for (const ModelPodcastEpisode &episode : groups.episodes.value(program.progName))
                items.append(episode.itemID);
            episodes.append(items);
        }
        EXPECT_EQ(names, c.programs);
        EXPECT_EQ(ids, c.programIDs);
        EXPECT_EQ(episodes, c.episodes);
    }
}

// The export button from two songs on; it copies the text of the day.
TEST_F(MyLikeTest, ExportFromTwoSongs)
{
    server.route(kSongs, songs({song(1, QStringLiteral("100"), QStringLiteral("A"), QStringLiteral("T"))}));
    open();
    ASSERT_EQ(page->songRows().size(), 1);
    EXPECT_FALSE(page->exportButton()->isVisible());

    // Drops the lists held since the first open; the second one then asks the server and gets two
    // songs.
    testing_support::runTask(myData.reset());
    server.route(kSongs, songs({song(1, QStringLiteral("100"), QStringLiteral("A"), QStringLiteral("T")),
                                song(2, QStringLiteral("0"), QStringLiteral("B"), QStringLiteral("Y"), QStringLiteral("U"))}));
    open();
    ASSERT_EQ(page->songRows().size(), 2);
    EXPECT_TRUE(page->exportButton()->isVisible());
    // The like count may be missing altogether or just hidden; both pass.
    EXPECT_FALSE(page->songRows().first()->likeCount() && page->songRows().first()->likeCount()->isVisible());
    QTest::mouseClick(page->exportButton(), Qt::LeftButton);
    // The dialog is waited for before the clipboard is read. The day expected below is a constant,
    // so the page has to take it from the test's clock.
    ASSERT_TRUE(waitForDialog(QStringLiteral("클립보드에 복사되었습니다.")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("[ VAVdod에서 내가 좋아요한 음악 ]\n\n내보낸 날 : 2026-12-14\n\nA - T\n\nB - U\n"));
}

// Taking back a like drops the song from the list at once; the podcasts show once each.
TEST_F(MyLikeTest, UnlikingRefreshesBothPages)
{
    server.route(kSongs, songs({song(1, QStringLiteral("100"), QStringLiteral("A"), QStringLiteral("T")),
                                song(2, QStringLiteral("200"), QStringLiteral("B"), QStringLiteral("U"))}));
    // The like switch answers under "RetVal".
    server.route(kModifyLike, FakeReply::json(R"({"RetVal":"SUC"})"));
    server.route(kPodcasts, podcasts({liked(1, QStringLiteral("가"), 11), liked(1, QStringLiteral("가"), 12)}));
    open();
    ASSERT_EQ(page->songRows().size(), 2);
    QTest::mouseClick(page->songRows().first()->heart(), Qt::LeftButton);
    // The route still answers both songs, so a single row shows that the like was dropped on the
    // page's side and not brought back by a fetch.
    ASSERT_TRUE(waitFor([this] { return page->songRows().size() == 1; }));
    idle();
    EXPECT_EQ(page->songRows().first()->song()->songProgPK, 2);
    // One song is left, which is below the two that the export button needs.
    EXPECT_FALSE(page->exportButton()->isVisible());
    EXPECT_EQ(server.requestsTo(kModifyLike).size(), 1);
    page->tabs()->setCurrentIndex(1);
    settle();
    ASSERT_EQ(page->podcastBlocks().size(), 1);
    EXPECT_EQ(page->groups().episodes.value(QStringLiteral("가")).size(), 2);
    // One request in total: neither the unlike nor the change of tab asked for the podcasts again.
    EXPECT_EQ(server.requestsTo(kPodcasts).size(), 1);
}

// The programme's picture is a 50 px circle on red: the red shows where the picture leaves
// the disc uncovered, nothing of the picture outside the circle.
TEST_F(MyLikeTest, TheProgrammePictureIsACircleOnRed)
{
    QTemporaryDir cacheDir;
    RoziziImageView::setCacheForTesting(std::make_shared<platform::NetworkImageCache>(
        platform::ImageCacheConfig{QStringLiteral("likes"), 7LL * 24 * 3600 * 1000, 100, cacheDir.path()}));
    server.route(QStringLiteral("/img/blue.png"), FakeReply::bytes(testing_support::pngBytes(Qt::blue, QSize(80, 80)), "image/png"));
    // Alpha 0 leaves the ground visible, so the centre must show the red itself; the opaque blue
    // picture must hide it.
    server.route(QStringLiteral("/img/clear.png"),
                 FakeReply::bytes(testing_support::pngBytes(QColor(0, 0, 0, 0), QSize(80, 80)), "image/png"));
    const QColor red(0xF4, 0x43, 0x36);
    struct Case
    {
        QString picture;
        QColor centre;
    };
    for (const Case &c : {Case{QStringLiteral("/img/blue.png"), QColor(Qt::blue)}, Case{QStringLiteral("/img/clear.png"), red}}) {
        SCOPED_TRACE(c.picture.toStdString());
        ModelPodcastProgram program;
        program.progID = 1;
        program.progName = QStringLiteral("가");
        program.thumb = server.origin().toString() + c.picture;
        auto *block = show<SubTilePodcastTitle>([&] { return new SubTilePodcastTitle(context, {}, program); });
        auto *thumb = block->findChild<RoziziImageView *>();
        ASSERT_NE(thumb, nullptr);
        ASSERT_TRUE(waitFor([&] { return thumb->state() == RoziziImageView::State::picture; }));
        settle(0);
        const QWidget *disc = thumb; // the picture draws the disc, red under it
        EXPECT_EQ(disc->size(), QSize(50, 50));
        // The whole window is grabbed so that the corners show what lies behind the view. The
        // points are used directly as pixels of the image, which holds at a device pixel ratio of
        // 1.
        const QImage shot = block->window()->grab().toImage();
        const QPoint origin = disc->mapTo(block->window(), QPoint(0, 0));
        EXPECT_EQ(QColor(shot.pixel(origin + QPoint(25, 25))), c.centre);
        EXPECT_EQ(QColor(shot.pixel(origin + QPoint(25, 2))), c.centre); // inside, at the top
        // The circle has its centre at (25, 25) and a radius of 25. The point (25, 2) is 23 away
        // and so inside; (1, 1) is about 34 away and (48, 48) about 32.5, so the corners lie
        // outside.
        for (const QPoint corner : {QPoint(1, 1), QPoint(48, 1), QPoint(1, 48), QPoint(48, 48)}) {
            const QColor outside(shot.pixel(origin + corner));
            EXPECT_NE(outside, QColor(Qt::blue));
            EXPECT_NE(outside, red);
        }
    }
    // The cache belongs to the class and not to one view, so later tests would go on using this
    // one, whose folder is removed with cacheDir.
    RoziziImageView::setCacheForTesting(nullptr);
}

// No liked podcasts say so; a failed fetch of either list shows the error with its retry.
TEST_F(MyLikeTest, EmptyAndFailedLists)
{
    server.route(kPodcasts, podcasts({}));
    open();
    EXPECT_EQ(page->podcastContent()->state(), LoadState::empty);
    // The songs have no route of their own in this test yet; this state rests on what the base
    // fixture serves.
    EXPECT_EQ(page->musicContent()->state(), LoadState::ready);

    testing_support::runTask(myData.reset());
    // Two kinds of failure, an HTTP error with a body and a connection closed without an answer,
    // must both end in the error state.
    server.route(kPodcasts, FakeReply::text("down", 500));
    server.route(kSongs, FakeReply::closeWithoutAnswer());
    open();
    EXPECT_EQ(page->podcastContent()->state(), LoadState::error);
    EXPECT_EQ(page->musicContent()->state(), LoadState::error);

    // The good answer has to be in place before the click, as the retry fetches from whatever is
    // routed then.
    server.route(kSongs, songs({song(1, QStringLiteral("100"), QStringLiteral("A"), QStringLiteral("T"))}));
    QTest::mouseClick(page->musicContent()->retryButton(), Qt::LeftButton);
    idle();
    EXPECT_EQ(page->musicContent()->state(), LoadState::ready);
    EXPECT_EQ(page->songRows().size(), 1);
}
