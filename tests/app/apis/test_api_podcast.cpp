/*
 * Checks the podcast endpoints for requests, reply reading and failures. The first test installs
 * replies for all paths and lets runRequests pair each call with the path and query it must
 * produce, with the result checked inside the call itself. The other two tests cover replies that
 * lack their key or hold a wrong type, and a server that cannot be reached. The endpoints differ
 * in how they fail: some return nothing or an empty list, others throw, and callers depend on
 * which.
 */
#include "app/apis/api_get_info_my_podcast_list.h"
#include "app/apis/api_get_info_podcast_episode_item.h"
#include "app/apis/api_get_info_podcast_list.h"
#include "app/apis/api_get_info_podcast_program.h"
#include "app/apis/api_get_info_podcast_program_top5.h"
#include "app/apis/api_info_cache_podcast_banner.h"
#include "app/apis/api_info_cache_podcast_recommend.h"
#include "app/apis/api_set_info_podcast_item_feel.h"
#include "app/apis/api_set_modify_info_podcast_item_like.h"
#include "tests/app/apis/endpoint_test.h"

using testing_support::runTask;

namespace {

// The paths are shared by the code that installs a reply and the code that expects a request, so
// the two cannot drift apart.
const QString kList = QStringLiteral("/50/03/GetInfo_Podcast_List.asp");
const QString kItem = QStringLiteral("/50/03/GetInfo_Podcast_Item.asp");
const QString kLikeList = QStringLiteral("/50/03/GetInfo_Podcast_LikeList.asp");
const QString kProgram = QStringLiteral("/50/03/GetInfo_Podcast_Program.asp");
const QString kTop5 = QStringLiteral("/50/03/GetInfo_Podcast_Program_Top5.asp");
const QString kBanner = QStringLiteral("/50/01/InfoCache_Podcast_Banner.asp");
const QString kRecommend = QStringLiteral("/50/01/InfoCache_Podcast_Recommend.asp");
const QString kFeel = QStringLiteral("/50/03/SetInfo_Podcast_Item_Feel.asp");
const QString kLike = QStringLiteral("/50/03/ModifyInfo_Podcast_Item_Like.asp");

// progInfo is a list although it describes one programme. The episodes name their title
// differently, itemTitle in the first and title in the second. This page serves as a whole reply
// and also as one element of the liked list.
const QByteArray kPage = R"({"progInfo":[{"progID":11003,"progName":"뉴스","img":"a.jpg"}],
    "itemList":[{"itemID":1,"itemTitle":"1회","myLike":1},{"itemID":2,"title":"2회"}],"TotalPage":3,"TotalRecord":25})";
// The first programme states category 0 and the second states none. That difference separates the
// two category rules tested below.
const QByteArray kPrograms = R"({"Podcast_Program":[{"progID":11003,"category":0},{"progID":2500}]})";

class PodcastEndpoints : public EndpointTest
{
};

TEST_F(PodcastEndpoints, RequestsAndReplies)
{
    reply(kList, kPage);
    // The flat form: programme and episode fields sit side by side in one object, without progInfo
    // or itemList.
    reply(kItem, R"({"progID":11003,"progName":"뉴스","itemID":5,"title":"5회","streamUrl":"http://media.test/5.mp3"})");
    // The liked list mixes both forms, a nested page first and then a flat record, so one reader
    // has to accept either.
    reply(kLikeList, "{\"MyPodcast\":[" + kPage + R"(,{"progID":2500,"itemID":9}]})");
    reply(kProgram, kPrograms);
    reply(kTop5, kPrograms);
    reply(kBanner, R"({"Podcast_Banner":[{"bannerID":1,"bannerType":0,"progID":11003,"itemID":5}]})");
    // Recommendations mix the nested and the flat form in the same way.
    reply(kRecommend, R"({"Podcast_Recommend":[{"recommendID":1,"progInfo":[{"progID":11003}],"itemList":[{"itemID":5}]},
                                               {"recommendID":2,"progID":2500,"itemID":9}]})");
    // DUP is not treated as an error. The caller receives it as the result text.
    reply(kFeel, R"({"Result":"DUP"})");
    reply(kLike, R"({"Result":"SUC"})");
    // Built at run time from the fake server's own origin. The calls below capture it by
    // reference, so it has to live until runRequests returns.
    const QString base = server.origin().toString() + QStringLiteral("/img/");

    runRequests({
        {"one page of episodes",
         [&] {
             APIGetInfoPodcastList api;
             // The arguments are page, programme and user: 2 goes out as bPage, 11003 as progID
             // and 42 as userNo.
             const auto podcast = runTask(api.getModelsWithMyLike(2, 11003, 42));
             // Stops this call when there is no podcast, since the lines below dereference it.
             ASSERT_TRUE(podcast);
             // A bare image name is completed to a full address: a.jpg becomes the origin followed
             // by /img/a.jpg.
             EXPECT_EQ(podcast->progInfo.thumb, base + QStringLiteral("a.jpg"));
             ASSERT_EQ(podcast->itemList.size(), 2);
             EXPECT_EQ(podcast->itemList[0].myLike, 1);
             EXPECT_EQ(podcast->totalPage, 3);
         },
         kList,
         {{"progID", "11003"}, {"bPage", "2"}, {"userNo", "42"}, {"protoVer", "2"}}},
        {"one episode, flat",
         [&] {
             APIGetInfoPodcastEpisodeItem api;
             // The episode number comes first in the call, while progID comes first in the query.
             // Both are integers, so swapped arguments would compile.
             const auto podcast = runTask(api.getModelsWithUserNo(5, 11003, 42));
             ASSERT_TRUE(podcast);
             // A flat reply still ends up as a podcast with an itemList, here holding its single
             // episode.
             ASSERT_EQ(podcast->itemList.size(), 1);
             EXPECT_EQ(podcast->itemList[0].streamUrl, QStringLiteral("http://media.test/5.mp3"));
         },
         kItem,
         {{"progID", "11003"}, {"itemID", "5"}, {"userNo", "42"}, {"protoVer", "2"}}},
        {"liked podcasts",
         [&] {
             APIGetInfoMyPodcastList api;
             const auto list = runTask(api.getList(42));
             ASSERT_EQ(list.size(), 2);
             // This is the flat record, whose itemID 9 became a list of one episode.
             EXPECT_EQ(list[1].itemList.size(), 1);
         },
         kLikeList,
         {{"userNo", "42"}, {"protoVer", "2"}}},
        {"programmes of a category carry that category",
         [&] {
             APIGetInfoPodcastProgram api;
             const auto list = runTask(api.getList(2));
             ASSERT_EQ(list.size(), 2);
             // The requested category wins over the reply: the first programme says 0 and the
             // second says nothing, yet both come out as 2.
             EXPECT_EQ(list[0].category, 2);
             EXPECT_EQ(list[1].category, 2);
         },
         kProgram,
         {{"category", "2"}}},
        {"top five keep the category read",
         [&] {
             APIGetInfoPodcastProgramTop5 api;
             const auto list = runTask(api.getList(2));
             ASSERT_EQ(list.size(), 2);
             // The reply is the same as for the category list, but the stated 0 is kept here. The
             // programme that states no category reads as 2.
             EXPECT_EQ(list[0].category, 0);
             EXPECT_EQ(list[1].category, 2);
         },
         kTop5,
         {{"category", "2"}}},
        {"banners",
         [&] {
             APIInfoCachePodcastBanner api;
             const auto list = runTask(api.getList());
             ASSERT_EQ(list.size(), 1);
             EXPECT_EQ(list[0].itemList.size(), 1);
         },
         kBanner,
         {}},
        {"recommendations",
         [&] {
             APIInfoCachePodcastRecommend api;
             const auto list = runTask(api.getList());
             ASSERT_EQ(list.size(), 2);
             // Nested and flat recommendations are reached in the same way afterwards, through
             // itemList.
             EXPECT_EQ(list[0].itemList[0].itemID, 5);
             EXPECT_EQ(list[1].itemList[0].itemID, 9);
         },
         kRecommend,
         {}},
        {"like an episode",
         [&] {
             APISetInfoPodcastItemFeel api;
             // The caller passes the episode and the user. The endpoint adds feelType 0 itself.
             EXPECT_EQ(runTask(api.getModel(5, 42)).result, QStringLiteral("DUP"));
         },
         kFeel,
         {{"itemID", "5"}, {"userNo", "42"}, {"feelType", "0"}, {"protoVer", "2"}}},
        {"unlike an episode",
         [&] {
             APISetModifyInfoPodcastItemLike api;
             // Here the caller chooses the feelType and passes it first: 2 is sent as feelType, 5
             // as itemID and 42 as userNo.
             EXPECT_EQ(runTask(api.getModel(2, 5, 42)).result, QStringLiteral("SUC"));
         },
         kLike,
         {{"itemID", "5"}, {"userNo", "42"}, {"feelType", "2"}, {"protoVer", "2"}}},
    });
}

TEST_F(PodcastEndpoints, RepliesWithoutTheirKey)
{
    // The single-episode and unlike paths get no reply because this test does not call them.
    for (const QString &path : {kList, kLikeList, kProgram, kTop5, kBanner, kRecommend, kFeel})
        server.route(path, fakes::FakeReply::json(""));

    APIGetInfoPodcastList page;
    const auto podcast = runTask(page.getModelsWithMyLike(1, 11003, 42));
    // A reply that was received but lacks its keys still yields a podcast, with a default
    // programme and no episodes. An absent podcast is kept for a call that failed, as the
    // unreachable case below shows.
    ASSERT_TRUE(podcast);
    EXPECT_EQ(podcast->progInfo, ModelPodcastProgram{});
    EXPECT_TRUE(podcast->itemList.isEmpty());

    APIGetInfoMyPodcastList liked;
    APIGetInfoPodcastProgramTop5 top5;
    APIInfoCachePodcastBanner banners;
    APIInfoCachePodcastRecommend recommends;
    EXPECT_TRUE(runTask(liked.getList(42)).isEmpty());
    EXPECT_TRUE(runTask(top5.getList(1)).isEmpty());
    EXPECT_TRUE(runTask(banners.getList()).isEmpty());
    EXPECT_TRUE(runTask(recommends.getList()).isEmpty());
    APISetInfoPodcastItemFeel feel;
    // The missing result becomes the empty model and is not thrown. The same call does throw when
    // the request itself fails.
    EXPECT_EQ(runTask(feel.getModel(5, 42)), ModelRoziziReturn::empty());

    // The category list is required, also in a successful reply.
    APIGetInfoPodcastProgram programs;
    EXPECT_THROW(runTask(programs.getList(1)), JsonTypeError);

    // A wrongly typed value fails the read.
    reply(kBanner, R"({"Podcast_Banner":[{"progID":"11003"}]})");
    EXPECT_THROW(runTask(banners.getList()), JsonTypeError);
    // An empty progInfo list is not the same as a missing one. Without the key the programme takes
    // its defaults, but a list with no first element fails the read.
    reply(kList, R"({"progInfo":[]})");
    EXPECT_THROW(runTask(page.getModelsWithMyLike(1, 11003, 42)), JsonTypeError);
}

TEST_F(PodcastEndpoints, UnreachableServer)
{
    // Grouped by how a failure reaches the caller: no value, an empty list, or APIRequestFailed.
    // The category list throws in this case as well as for a missing key, but with a different
    // exception type, so the two causes can be told apart.
    runUnreachable({
        {"pages and episodes: no podcast",
         [] {
             APIGetInfoPodcastList page;
             APIGetInfoPodcastEpisodeItem item;
             EXPECT_FALSE(runTask(page.getModelsWithMyLike(1, 11003, 42)));
             EXPECT_FALSE(runTask(item.getModelsWithUserNo(5, 11003, 42)));
         }},
        {"lists: empty",
         [] {
             APIGetInfoMyPodcastList liked;
             APIGetInfoPodcastProgramTop5 top5;
             APIInfoCachePodcastBanner banners;
             APIInfoCachePodcastRecommend recommends;
             EXPECT_TRUE(runTask(liked.getList(42)).isEmpty());
             EXPECT_TRUE(runTask(top5.getList(1)).isEmpty());
             EXPECT_TRUE(runTask(banners.getList()).isEmpty());
             EXPECT_TRUE(runTask(recommends.getList()).isEmpty());
         }},
        {"category list and likes: an error",
         [] {
             APIGetInfoPodcastProgram programs;
             APISetInfoPodcastItemFeel feel;
             APISetModifyInfoPodcastItemLike like;
             EXPECT_THROW(runTask(programs.getList(1)), APIRequestFailed);
             EXPECT_THROW(runTask(feel.getModel(5, 42)), APIRequestFailed);
             EXPECT_THROW(runTask(like.getModel(0, 5, 42)), APIRequestFailed);
         }},
    });
}

} // namespace
