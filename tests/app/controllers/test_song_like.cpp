#include "app/controllers/program_subscription.h"
#include "app/controllers/song_like.h"
#include "tests/app/widgets/chat_fixture.h"

#include <QSignalSpy>

using namespace chat_testing;
using fakes::FakeReply;
using testing_support::runTask;

namespace song_like {

const QString kFeel = QStringLiteral("/50/02/SetInfo_Song_Feel.asp");
const QString kModify = QStringLiteral("/50/02/ModifyInfo_Song_Like.asp");
const QString kSongList = QStringLiteral("/50/02/GetInfo_Song_List.asp");
const QString kLikedSongs = QStringLiteral("/50/02/GetInfo_MySong_List.asp");
const QString kSubscribedPrograms = QStringLiteral("/50/05/GetInfo_Subscribe_Prog.asp");
constexpr int kKey = 7001;

ModelSong song()
{
    ModelSong made;
    made.songID = QStringLiteral("123");
    made.songProgPK = kKey;
    made.likeCnt = 5;
    return made;
}

QByteArray feelBody(const QString &retVal)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("Result"), QJsonObject{{QStringLiteral("RetVal"), retVal}}}}).toJson();
}

// The day's songs as the server lists them, with the member's like of the one played.
QByteArray daySongs(int myLike, int likeCnt)
{
    const QJsonObject played{{QStringLiteral("SongProgPK"), kKey}, {QStringLiteral("myLike"), myLike}, {QStringLiteral("likeCnt"), likeCnt}};
    return QJsonDocument(QJsonObject{{QStringLiteral("Result"), QJsonObject{{QStringLiteral("Result"), QStringLiteral("SUC")}}},
                                     {QStringLiteral("SongList"), QJsonArray{played}}})
        .toJson();
}

QByteArray likedSongs(bool holds)
{
    QJsonArray list;
    if (holds)
        list.append(QJsonObject{{QStringLiteral("SongProgPK"), kKey}, {QStringLiteral("myLike"), 1}});
    return QJsonDocument(QJsonObject{{QStringLiteral("MySongList"), list}}).toJson();
}

class SongLikeTest : public ChatTest
{
protected:
    SongLike::Result tap(bool liked, bool played = true)
    {
        SongLike::Play play;
        if (played) {
            play.pid = 2101;
            play.date = QStringLiteral("2026-12-14");
        }
        const SongLike like(context);
        // A like read back as not made is read once more a moment later.
        return testing_support::runTaskAdvancing(like.tap(QPointer<QWidget>(anchor), song(), play, liked), [this] { settle(100); });
    }
    void SetUp() override
    {
        ChatTest::SetUp();
        anchor = show<QWidget>([] { return new QWidget; });
    }
    QWidget *anchor = nullptr;
};

// A like or unlike without a readable answer may have been recorded: the member's like is
// read from the songs of the programme's day (with the server's count), else from the
// member's liked songs; the liked songs follow, and every row of the song is told.
TEST_F(SongLikeTest, AnUnansweredLikeOrUnlikeShowsWhatTheServerHolds)
{
    struct Case
    {
        const char *name;
        bool liked;                     // before the tap
        bool played;                    // the programme and day are known
        std::optional<QByteArray> day;  // the day's songs; none: that read fails
        std::optional<QByteArray> mine; // the liked songs; none: that read fails
        bool likedAfter;
        std::optional<int> count;
    };
    const Case cases[] = {
        {"like, taken", false, true, daySongs(1, 9), {}, true, 9},
        {"like, not taken", false, true, daySongs(0, 8), {}, false, 8},
        {"like, the day unread, liked songs hold it", false, true, std::nullopt, likedSongs(true), true, std::nullopt},
        {"unlike on the liked songs, taken", true, false, std::nullopt, likedSongs(false), false, std::nullopt},
        {"unlike, nothing readable", true, false, std::nullopt, std::nullopt, true, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::runTask(myData.reset());
        server.clearRequests();
        server.route(kFeel, FakeReply::closeWithoutAnswer());
        server.route(kModify, FakeReply::closeWithoutAnswer());
        server.route(kSongList, c.day ? FakeReply::json(*c.day) : FakeReply::closeWithoutAnswer());
        server.route(kLikedSongs, c.mine ? FakeReply::json(*c.mine) : FakeReply::closeWithoutAnswer());
        QSignalSpy told(&myData.likedSongs(), &toolkit::ChangeNotifier::changed);
        const SongLike::Result result = tap(c.liked, c.played);
        EXPECT_EQ(result.liked, c.likedAfter);
        EXPECT_EQ(result.likeCount, c.count);
        EXPECT_FALSE(server.requestsTo(c.liked ? kModify : kFeel).isEmpty());
        if (c.day || c.mine) {
            EXPECT_EQ(myData.isMyLikeSong(song()), c.likedAfter);
            EXPECT_FALSE(told.isEmpty());
        } else {
            // Nothing could tell: the heart stays, and the listener hears that it is not sure.
            EXPECT_TRUE(told.isEmpty());
            EXPECT_TRUE(waitForDialog(QString::fromUtf8(kUnsureWriteText)));
        }
    }
}

// Answered taps are the server's word; no reading again.
TEST_F(SongLikeTest, AnsweredTapsFollowTheAnswer)
{
    server.route(kFeel, FakeReply::json(feelBody(QStringLiteral("SUC"))));
    EXPECT_TRUE(tap(false).liked);
    server.route(kFeel, FakeReply::json(feelBody(QStringLiteral("ERR"))));
    EXPECT_FALSE(tap(false).liked);
    server.route(kModify, FakeReply::json(R"({"RetVal":"SUC"})"));
    EXPECT_FALSE(tap(true).liked);
    EXPECT_TRUE(server.requestsTo(kSongList).isEmpty());
    EXPECT_TRUE(server.requestsTo(kLikedSongs).isEmpty());
}

// Sent, and read back after no answer into the member's subscriptions, which decide.
TEST_F(SongLikeTest, ASubscriptionWithoutAnAnswerIsReadBack)
{
    ModelSubscribeProg entry;
    entry.ch = 2;
    entry.pid = 2004;
    server.route(kSubscribeProgram, FakeReply::closeWithoutAnswer());
    server.route(kSubscribedPrograms, FakeReply::json(R"({"Subscribe_Prog":[{"ch":2,"pid":2004},{"ch":0,"pid":1001}]})"));
    QSignalSpy told(&myData.subscribedPrograms(), &toolkit::ChangeNotifier::changed);
    const ProgramSubscription subscription(context);
    const ProgramSubscription::Result sent = runTask(subscription.send(entry, true));
    EXPECT_EQ(sent.outcome, WriteOutcome::done);
    EXPECT_TRUE(myData.checkSubscribedPrograms(2004));
    EXPECT_TRUE(myData.checkSubscribedPrograms(1001));
    EXPECT_FALSE(told.isEmpty());

    server.route(kSubscribedPrograms, FakeReply::json(R"({"Subscribe_Prog":[]})"));
    EXPECT_EQ(runTask(subscription.change(entry, false)), WriteOutcome::done);
    EXPECT_FALSE(myData.checkSubscribedPrograms(2004));
    // An answered refusal reads nothing.
    server.clearRequests();
    server.route(kSubscribeProgram, FakeReply::json(R"({"result":"ERR"})"));
    EXPECT_EQ(runTask(subscription.change(entry, true)), WriteOutcome::refused);
    EXPECT_TRUE(server.requestsTo(kSubscribedPrograms).isEmpty());
    // Nor the read: unknown, and nothing changes.
    server.route(kSubscribeProgram, FakeReply::closeWithoutAnswer());
    server.route(kSubscribedPrograms, FakeReply::closeWithoutAnswer());
    EXPECT_EQ(runTask(subscription.change(entry, true)), WriteOutcome::unknown);
    EXPECT_FALSE(myData.checkSubscribedPrograms(2004));
    EXPECT_EQ(runTask(subscription.reread(2004)), std::nullopt);
}

} // namespace song_like
