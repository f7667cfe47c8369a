/*
 * Checks a song tile: its title and detail texts, its link button and its heart, which likes or
 * unlikes through the fake server. The fixture shares one song record with the tile, so a test can
 * see in the record what the tile changed, and counts the calls of the onChanged callback. A
 * typical test sets the routes and the listener's liked songs, shows a tile, taps the heart and
 * then compares the heart, the count, the liked songs and the requests. The routes must be set
 * before the tap, since the tap sends its request straight away.
 */
#include "app/widgets/tiles/tile_song.h"
#include "tests/app/widgets/replies/reply_fixture.h"
#include "tests/support/fake_url_launcher.h"

#include <QPushButton>

using namespace reply_testing;
using fakes::FakeReply;

namespace {

// A like goes to kFeel. kModify takes the unlike, and also the like that kFeel answers with "DUP".
// kLikedSongs is read when neither gave a readable answer.
const QString kFeel = QStringLiteral("/50/02/SetInfo_Song_Feel.asp");
const QString kModify = QStringLiteral("/50/02/ModifyInfo_Song_Like.asp");
const QString kLikedSongs = QStringLiteral("/50/02/GetInfo_MySong_List.asp");
constexpr int kSongPid = 2101;
// Stays far from the low keys that the test of the full list counts up from 1, so the song liked
// there is a new one.
constexpr int kKey = 7001;

// Carries both a title and an alternative title, so the texts show which was chosen. With the
// default count of 5, a like that went through reads 6 and an unlike reads 4.
ModelSong song(QString songID = QStringLiteral("123"), int myLike = 0, int likeCnt = 5)
{
    ModelSong made;
    made.songID = std::move(songID);
    made.songProgPK = kKey;
    made.title = QStringLiteral("봄날");
    made.alterTitle = QStringLiteral("신청곡");
    made.artist = QStringLiteral("가수");
    made.startTime = QStringLiteral("14:05");
    made.likeCnt = likeCnt;
    made.myLike = myLike;
    return made;
}

// Here "RetVal" lies inside a "Result" object, while modifyBody() puts it at the top level, so the
// two bodies are not interchangeable.
QByteArray feelBody(const QString &retVal)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("Result"), QJsonObject{{QStringLiteral("RetVal"), retVal}}}}).toJson();
}

QByteArray modifyBody(const QString &retVal)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("RetVal"), retVal}}).toJson();
}

class TileSongTest : public ReplyTest
{
public:
    // Keeps the record in the fixture as well as in the tile, so later checks read the very object
    // the tile updates. The onChanged in the given options is always replaced by the counter. The
    // counter is not reset here; a test that shows several tiles sets it to 0 itself.
    TileSong *showTile(ModelSong made, TileSong::Options options = programmeOptions())
    {
        record = std::make_shared<ModelSong>(std::move(made));
        options.onChanged = [this] { ++changes; };
        return tile = show<TileSong>([this, options] { return new TileSong(context, record, options); });
    }
    // A full set of options with programme, day, heart and count; a test takes away what its case
    // should lack.
    static TileSong::Options programmeOptions()
    {
        TileSong::Options options;
        options.pid = kSongPid;
        options.date = QStringLiteral("2026-12-14");
        options.showLike = true;
        options.showLikeCount = true;
        return options;
    }
    // Taps the heart and lets the tap end: answered, or read back (a like found not made is
    // read once more a little later).
    void tapHeart()
    {
        QTest::mouseClick(tile->heart(), Qt::LeftButton);
        ASSERT_TRUE(testing_support::waitForAnswers());
        // The second look starts only after its delay, so the wait runs 100 ms beyond it before
        // the busy flag is checked.
        settle(kReadBackSecondLookMs + 100);
        ASSERT_TRUE(waitFor([this] { return !tile->isBusy(); }));
        settle();
    }

    std::shared_ptr<ModelSong> record;
    TileSong *tile = nullptr;
    int changes = 0;
};

} // namespace

// Song ID "0" selects the alternative title and leaves out the artist. The time is added only when
// it can be split at a colon: "14:05" becomes "14시 05분", while "0930" adds nothing, which leaves
// the last case with an empty line.
TEST(TileSongText, TitleDetailAndAirTime)
{
    struct Case
    {
        QString songID, startTime, title, detail;
    };
    const Case cases[] = {
        {QStringLiteral("123"), QStringLiteral("14:05"), QStringLiteral("봄날"), QStringLiteral("가수  14시 05분")},
        {QStringLiteral("123"), QStringLiteral("09:30"), QStringLiteral("봄날"), QStringLiteral("가수  09시 30분")},
        {QStringLiteral("0"), QStringLiteral("09:30"), QStringLiteral("신청곡"), QStringLiteral("09시 30분")},
        {QStringLiteral("123"), QString(), QStringLiteral("봄날"), QStringLiteral("가수")},
        {QStringLiteral("0"), QStringLiteral("0930"), QStringLiteral("신청곡"), QString()},
    };
    for (const Case &c : cases) {
        ModelSong made = song(c.songID);
        made.startTime = c.startTime;
        EXPECT_EQ(TileSong::shownTitle(made), c.title) << qPrintable(c.songID + c.startTime);
        EXPECT_EQ(TileSong::detailLine(made), c.detail) << qPrintable(c.songID + c.startTime);
    }
}

// The link button only with a link ("Link" before "linkURL"), and only web addresses open.
TEST_F(TileSongTest, TheLinkButtonOpensOnlyWebAddresses)
{
    fakes::FakeUrlLauncher browser;
    // A song with neither link field set has no button at all, so the pointer is null and not
    // merely hidden.
    showTile(song());
    EXPECT_EQ(tile->linkButton(), nullptr);

    struct Case
    {
        QString link, linkURL;
        bool opened;
    };
    const Case cases[] = {
        {QStringLiteral("https://music.example/1"), QStringLiteral("https://other.example/2"), true},
        {QString(), QStringLiteral("http://127.0.0.1:9/song"), true},
        {QStringLiteral("file:///etc/passwd"), QString(), false},
        {QStringLiteral("goto:home"), QString(), false},
    };
    for (const Case &c : cases) {
        ModelSong made = song();
        made.link = c.link;
        made.linkURL = c.linkURL;
        showTile(made);
        ASSERT_NE(tile->linkButton(), nullptr);
        // Emptied for each case, so the size below counts this click only.
        browser.launched.clear();
        QTest::mouseClick(tile->linkButton(), Qt::LeftButton);
        EXPECT_EQ(browser.launched.size(), c.opened ? 1 : 0) << qPrintable(c.link + c.linkURL);
        if (c.opened) {
            // value(0) gives an empty QUrl when nothing was launched, so a miss is reported as a
            // failed comparison instead of an out-of-range access.
            EXPECT_EQ(browser.launched.value(0), QUrl(TileSong::songLink(made)));
        }
    }
}

// Every attempt runs the screen's callback once and clears busy; the heart and the count
// change only when the server did. Without a readable answer the member's liked songs are
// read again (the programme's day is not listed here) and the heart shows what they hold.
TEST_F(TileSongTest, LikeAndUnlikeFollowOnlyTheServer)
{
    struct Case
    {
        const char *name;
        int myLike;
        std::optional<FakeReply> feel; // nothing: not expected to be asked
        std::optional<FakeReply> modify;
        bool liked;
        int count;
        // This list can differ from the heart. After a refused unlike the heart stays active
        // because the record says liked, while the list, emptied before the case, holds nothing.
        bool inLikedSongs;
        bool heldByServer = false; // in the liked songs read again after no readable answer
    };
    const Case cases[] = {
        {"like", 0, FakeReply::json(feelBody(QStringLiteral("SUC"))), {}, true, 6, true},
        {"like known already", 0, FakeReply::json(feelBody(QStringLiteral("DUP"))), FakeReply::json(modifyBody(QStringLiteral("SUC"))), true, 6, true},
        {"like known, switch refused", 0, FakeReply::json(feelBody(QStringLiteral("DUP"))), FakeReply::json(modifyBody(QStringLiteral("ERR"))), false, 5, false},
        {"like refused", 0, FakeReply::json(feelBody(QStringLiteral("ERR"))), {}, false, 5, false},
        {"like without reply", 0, FakeReply::closeWithoutAnswer(), {}, false, 5, false},
        {"like with a list for a reply", 0, FakeReply::json("[1]"), {}, false, 5, false},
        {"unlike", 1, {}, FakeReply::json(modifyBody(QStringLiteral("SUC"))), false, 4, false},
        {"unlike refused", 1, {}, FakeReply::json(modifyBody(QStringLiteral("ERR"))), true, 5, false},
        {"unlike without reply, not made", 1, {}, FakeReply::closeWithoutAnswer(), true, 5, true, true},
        {"unlike without reply, made", 1, {}, FakeReply::closeWithoutAnswer(), false, 4, false, false},
        {"like without reply, made", 0, FakeReply::closeWithoutAnswer(), {}, true, 6, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        // An address the case does not expect gets a working answer too, so a wrong request ends
        // normally and is caught by the checks at the end of the loop.
        server.route(kFeel, c.feel.value_or(FakeReply::json(feelBody(QStringLiteral("SUC")))));
        server.route(kModify, c.modify.value_or(FakeReply::json(modifyBody(QStringLiteral("SUC")))));
        // Uses the key of the shown song, by which the tile's song is found in the list read back.
        const QJsonObject held{{QStringLiteral("SongProgPK"), kKey}, {QStringLiteral("myLike"), 1}};
        server.route(kLikedSongs, FakeReply::json(QJsonDocument(QJsonObject{{QStringLiteral("MySongList"),
                                                                             c.heldByServer ? QJsonArray{held} : QJsonArray{}}})
                                                      .toJson()));
        changes = 0;
        // Every case uses the same key, and a song in the liked songs lights the heart by itself,
        // so a like left over from the previous case would spoil the starting state.
        testing_support::runTask(myData.reset()); // no song liked or unliked yet
        showTile(song(QStringLiteral("123"), c.myLike));
        ASSERT_EQ(tile->isLiked(), c.myLike == 1);

        tapHeart();
        EXPECT_EQ(tile->isLiked(), c.liked);
        EXPECT_EQ(tile->heartIcon(), QString::fromLatin1(c.liked ? TileSong::kLikedIcon : TileSong::kNotLikedIcon));
        EXPECT_EQ(record->likeCnt, c.count);
        EXPECT_EQ(tile->likeCount()->text(), QString::number(c.count));
        // One call per tap, also when the liked songs were read twice before the outcome was
        // known.
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(myData.findMyLikeSong(kKey).has_value(), c.inLikedSongs);
        // (The network layer asks once more when a connection closes unanswered.)
        EXPECT_EQ(!server.requestsTo(kFeel).isEmpty(), c.feel.has_value());
        // Asks whether there was a request and not how many, since a closed connection can produce
        // two.
        EXPECT_EQ(!server.requestsTo(kModify).isEmpty(), c.modify.has_value());
    }
}

// Compares the raw query split at "&", so a missing, extra, reordered or differently encoded
// parameter fails the test.
TEST_F(TileSongTest, TheLikeCarriesTheProgrammeDayAndPlaying)
{
    server.route(kFeel, FakeReply::json(feelBody(QStringLiteral("SUC"))));
    showTile(song());
    tapHeart();
    const QList<fakes::RecordedRequest> sent = server.requestsTo(kFeel);
    ASSERT_EQ(sent.size(), 1);
    const QStringList expected{QStringLiteral("userNo=10001"), QStringLiteral("PID=2101"), QStringLiteral("songID=123"),
                               QStringLiteral("songProgPK=7001"), QStringLiteral("songProgPKDate=2026-12-14"),
                               QStringLiteral("feelType=0"), QStringLiteral("protoVer=2")};
    EXPECT_EQ(QString::fromUtf8(sent.first().rawQuery).split(QLatin1Char('&')), expected);
}

// Nothing is sent without programme and day, with a song ID that is not a number, or when
// the listener declines to log in; the heart stays grey and the screen is still told.
TEST_F(TileSongTest, ALikeThatCannotBeSentEndsQuietly)
{
    struct Case
    {
        const char *name;
        QString songID;
        bool withProgramme;
        bool signedIn;
    };
    const Case cases[] = {
        {"liked-songs list", QStringLiteral("123"), false, true},
        {"song ID not a number", QStringLiteral("x"), true, true},
        {"login declined", QStringLiteral("123"), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        changes = 0;
        // Set again for each case, before the tile is shown, because the last case turns it off.
        login.signedIn = c.signedIn;
        TileSong::Options options = programmeOptions();
        if (!c.withProgramme) {
            options.pid.reset();
            options.date.reset();
            options.showLikeCount = false;
        }
        showTile(song(c.songID), options);
        // Clicks the heart directly instead of using tapHeart(), because in the declined case the
        // dialog has to be cancelled before the tap can end.
        QTest::mouseClick(tile->heart(), Qt::LeftButton);
        if (!c.signedIn) {
            ASSERT_TRUE(waitForDialog(QStringLiteral("로그인이 필요합니다.")));
            ASSERT_TRUE(tapDialogButton(QStringLiteral("취소")));
        }
        ASSERT_TRUE(waitFor([this] { return !tile->isBusy(); }));
        EXPECT_FALSE(tile->isLiked());
        EXPECT_EQ(record->likeCnt, 5);
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(server.requestsTo(kFeel).isEmpty());
        // Cancelling the dialog must end the attempt there, without a login page being opened.
        EXPECT_EQ(login.loginPages, 0);
    }
}

// The answer takes 300 ms, which keeps the first like running when the second click comes. The
// tile must be busy as soon as the first click returns; otherwise the second would start another
// attempt.
TEST_F(TileSongTest, ATapWhileALikeRunsIsIgnored)
{
    server.route(kFeel, FakeReply::json(feelBody(QStringLiteral("SUC"))).delayed(300));
    showTile(song());
    QTest::mouseClick(tile->heart(), Qt::LeftButton);
    ASSERT_TRUE(tile->isBusy());
    QTest::mouseClick(tile->heart(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return !tile->isBusy(); }));
    settle();
    EXPECT_EQ(server.requestsTo(kFeel).size(), 1);
    // The count moves from 5 to 6 once, and the callback below also runs once: the ignored click
    // neither adds a like nor reports to the screen.
    EXPECT_EQ(record->likeCnt, 6);
    EXPECT_EQ(changes, 1);
}

TEST_F(TileSongTest, ALikeAtFiftyLikedSongsDropsTheOldest)
{
    server.route(kFeel, FakeReply::json(feelBody(QStringLiteral("SUC"))));
    // Fills the list exactly to its limit with the keys 1, 2, 3 and so on. New songs go to the
    // front, so key 1 is the oldest and stands last.
    for (int key = 1; key <= MyDataManager::kMaxLikedSongs; ++key) {
        ModelSong liked = song();
        liked.songProgPK = key;
        myData.addMyLikeSong(liked); // the first added ends last
    }
    showTile(song());
    tapHeart();
    // The size stays at the limit: the new song takes the front and key 1 drops off the end.
    ASSERT_EQ(myData.likedSongs().items().size(), MyDataManager::kMaxLikedSongs);
    EXPECT_EQ(myData.likedSongs().items().first().songProgPK, kKey);
    EXPECT_FALSE(myData.findMyLikeSong(1).has_value());
}

// A song the listener's liked songs hold shows the active heart though its record says not.
TEST_F(TileSongTest, TheLikedSongsMarkARowLiked)
{
    // song() has myLike 0, so only this entry with the same key can make the heart active.
    myData.addMyLikeSong(song());
    showTile(song());
    EXPECT_TRUE(tile->isLiked());
}
