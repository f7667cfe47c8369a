/*
 * Checks the endpoints that return songs: those of a programme on a date, the liked ones, the
 * search engine's and the completion's. One song array is placed under the key each endpoint
 * reads, and a shared helper checks the outcome, so the readers are held to the same result. The
 * programme's song list also returns a result object and is stricter about its reply, while the
 * plain lists become empty when a call fails or their key is missing.
 */
#include "app/apis/api_get_info_my_song_list.h"
#include "app/apis/api_get_info_song_list.h"
#include "app/apis/api_get_song_id_from_search_engine.h"
#include "app/apis/api_get_tokens_by_auto_complete_song.h"
#include "tests/app/apis/endpoint_test.h"

using fakes::FakeReply;
using testing_support::runTask;

namespace {

const QString kSongList = QStringLiteral("/50/02/GetInfo_Song_List.asp");
const QString kMySongs = QStringLiteral("/50/02/GetInfo_MySong_List.asp");
const QString kSearch = QStringLiteral("/50/99/GetSongIDFromSearchEngine.asp");
const QString kComplete = QStringLiteral("/50/99/GetTokensByAutoComplete_Song.asp");

// A bare array, so that each reply can put it under its own key. The second song spells its title
// key TITLE and has no artist, which tests the other spelling and the default.
const QByteArray kSongs = R"([{"Order":1,"SongProgPK":9001,"SongID":"100201","Artist":"아이유","Title":"밤편지","myLike":1},
    {"Order":2,"SongProgPK":9002,"SongID":"100202","TITLE":"봄날"}])";

// A failing ASSERT_EQ leaves this helper, not the test that called it. It still protects the
// indexing below from a short list.
void expectTwoSongs(const QList<ModelSong> &songs)
{
    ASSERT_EQ(songs.size(), 2);
    EXPECT_EQ(songs[0].songProgPK, 9001);
    EXPECT_EQ(songs[0].title, QStringLiteral("밤편지"));
    EXPECT_EQ(songs[0].myLike, 1);
    EXPECT_EQ(songs[1].title, QStringLiteral("봄날"));
    EXPECT_EQ(songs[1].artist, QString());
}

class SongEndpoints : public EndpointTest
{
};

TEST_F(SongEndpoints, RequestsAndReplies)
{
    // The outer Result key holds an object that has a Result field of its own. In the search and
    // completion replies the same key holds the song array.
    reply(kSongList, R"({"Result":{"Result":"SUC","fetchDate":"2026-12-14","pid":12},"SongList":)" + kSongs + "}");
    reply(kMySongs, "{\"MySongList\":" + kSongs + "}");
    reply(kSearch, "{\"Result\":" + kSongs + "}");
    reply(kComplete, "{\"Result\":" + kSongs + "}");

    runRequests({
        {"songs of a programme on a date: pid before fetchDate",
         [] {
             APIGetInfoSongList api;
             const auto [result, songs] = runTask(api.getModels(QStringLiteral("2026-12-14"), 12, 42));
             // The three values come from the inner object: the result text, the date and the pid.
             EXPECT_EQ(result, (ModelRoziziReturn{"SUC", "2026-12-14", 12}));
             expectTwoSongs(songs);
         },
         kSongList,
         {{"pid", "12"}, {"fetchDate", "2026-12-14"}, {"userNo", "42"}, {"protoVer", "2"}}},
        {"liked songs always ask for fifty",
         [] {
             APIGetInfoMySongList api;
             // The caller passes just the user. The endpoint adds the ReqCnt of 50.
             expectTwoSongs(runTask(api.getList(42)));
         },
         kMySongs,
         {{"userNo", "42"}, {"protoVer", "2"}, {"ReqCnt", "50"}}},
        {"search engine",
         [] {
             APIGetSongIDFromSearchEngine api;
             expectTwoSongs(runTask(api.getList(QStringLiteral("밤 편지"))));
         },
         kSearch,
         {{"word", "밤 편지"}}},
        {"completion",
         [] {
             APIGetTokensByAutoCompleteSong api;
             // The completion endpoint replaces the straight apostrophe before sending, so it's
             // goes out with U+2018 in its place.
             expectTwoSongs(runTask(api.getList(QStringLiteral("it's"))));
         },
         kComplete,
         {{"word", "it\u2018s"}}},
    });
}

TEST_F(SongEndpoints, SongListNeedsAResultObjectOnlyWhenTheCallSucceeded)
{
    APIGetInfoSongList api;
    // Sends a new request on each use, so it reads whatever reply is installed at that moment.
    const auto models = [&] { return runTask(api.getModels(QStringLiteral("2026-12-14"), 12, 42)); };

    // A missing SongList is allowed as long as the result object is there. The songs are then
    // simply empty.
    reply(kSongList, R"({"Result":{"Result":"SUC"}})");
    const auto [result, songs] = models();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->isSuccess());
    EXPECT_TRUE(songs.isEmpty());

    // The first three bodies lack a result object: two have none and one holds text. The last two
    // have one, but their SongList is an object or contains a number.
    for (const char *body : {"{}", "", R"({"Result":"SUC","SongList":[]})", R"({"Result":{},"SongList":{}})",
                             R"({"Result":{},"SongList":[1]})"}) {
        SCOPED_TRACE(body);
        reply(kSongList, body);
        EXPECT_THROW(models(), JsonTypeError);
    }

    // A failed call does not throw. The absent result is what lets the caller tell it from a
    // programme without songs.
    server.route(kSongList, failingReply());
    const auto [none, nothing] = models();
    EXPECT_FALSE(none.has_value());
    EXPECT_TRUE(nothing.isEmpty());
}

TEST_F(SongEndpoints, ListsAreEmptyOnFailureAndFailOnWrongTypes)
{
    APIGetInfoMySongList mine;
    APIGetSongIDFromSearchEngine search;
    APIGetTokensByAutoCompleteSong complete;
    // Runs the three plain list calls against the current replies, so that each failure below is
    // tried on all of them.
    const auto lists = [&] {
        return std::vector<QList<ModelSong>>{runTask(mine.getList(42)), runTask(search.getList(QStringLiteral("a"))),
                                             runTask(complete.getList(QStringLiteral("a")))};
    };
    // A missing key, a null value and a failed call must look the same to the caller.
    for (const FakeReply &answer : {FakeReply::json("{}"), FakeReply::json(R"({"MySongList":null,"Result":null})"),
                                    failingReply()}) {
        answerAll(answer);
        for (const auto &list : lists())
            EXPECT_TRUE(list.isEmpty());
    }

    // One body breaks all three readers: the liked list meets text where Order needs an integer,
    // and the other two find an object where they need a list.
    answerAll(R"({"MySongList":[{"Order":"1"}],"Result":{"SongID":"1"}})");
    EXPECT_THROW(runTask(mine.getList(42)), JsonTypeError);
    EXPECT_THROW(runTask(search.getList(QStringLiteral("a"))), JsonTypeError);
    EXPECT_THROW(runTask(complete.getList(QStringLiteral("a"))), JsonTypeError);

    // With no server the programme's song list behaves as it does for a failed call, giving no
    // result and no songs.
    runUnreachable({{"no server", [&] {
                         for (const auto &list : lists())
                             EXPECT_TRUE(list.isEmpty());
                         const auto [result, songs] = [] {
                             APIGetInfoSongList api;
                             return runTask(api.getModels(QStringLiteral("2026-12-14"), 1, 42));
                         }();
                         EXPECT_FALSE(result.has_value());
                         EXPECT_TRUE(songs.isEmpty());
                     }}});
}

} // namespace
