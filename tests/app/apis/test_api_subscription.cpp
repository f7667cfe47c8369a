/*
 * Checks the endpoints that list and change a user's subscriptions to programmes and podcasts. The
 * request test fixes how the arguments map to query parameters, and the two list tests follow a
 * reply into its models and then try missing keys, failed calls and wrong types. Both lists are
 * empty when the call fails or the key is absent, and throw when the key is present with the wrong
 * content.
 */
#include "app/apis/api_get_info_subscribe_podcast.h"
#include "app/apis/api_get_info_subscribe_prog.h"
#include "app/apis/api_set_info_subscribe_podcast.h"
#include "app/apis/api_set_info_subscribe_prog.h"
#include "tests/app/apis/endpoint_test.h"

using fakes::FakeReply;
using testing_support::runTask;

namespace {

class SubscriptionApiTest : public EndpointTest
{
};

TEST_F(SubscriptionApiTest, RequestLines)
{
    // Subscribing and unsubscribing use the same endpoint and path, told apart by the third
    // argument, 1 or 0. The user comes last in the call but first in the query: getData(2, 345, 1,
    // 1042) sends ch 2, pid 345, subscribe 1 and userNo 1042. For podcasts the first two arguments
    // are category and progID. A channel of 0 is a real value and is sent like the others.
    expectRequests({
        // clang-format off
        {"subscribed programmes", [] { APIGetInfoSubscribeProg api; runTask(api.getList(1042)); },
         "/50/05/GetInfo_Subscribe_Prog.asp", {{"userNo", "1042"}, {"protoVer", "2"}}},
        {"subscribed podcasts", [] { APIGetInfoSubscribePodcast api; runTask(api.getList(1042)); },
         "/50/05/GetInfo_Subscribe_Podcast.asp", {{"userNo", "1042"}, {"protoVer", "2"}}},
        {"subscribe programme", [] { APISetInfoSubscribeProg api; runTask(api.getData(2, 345, 1, 1042)); },
         "/50/05/SetInfo_Subscribe_Prog.asp",
         {{"userNo", "1042"}, {"ch", "2"}, {"pid", "345"}, {"subscribe", "1"}, {"protoVer", "2"}}},
        {"unsubscribe programme", [] { APISetInfoSubscribeProg api; runTask(api.getData(0, 345, 0, 1042)); },
         "/50/05/SetInfo_Subscribe_Prog.asp",
         {{"userNo", "1042"}, {"ch", "0"}, {"pid", "345"}, {"subscribe", "0"}, {"protoVer", "2"}}},
        {"subscribe podcast", [] { APISetInfoSubscribePodcast api; runTask(api.getData(3, 880, 1, 1042)); },
         "/50/05/SetInfo_Subscribe_Podcast.asp",
         {{"userNo", "1042"}, {"category", "3"}, {"progID", "880"}, {"subscribe", "1"}, {"protoVer", "2"}}},
        {"unsubscribe podcast", [] { APISetInfoSubscribePodcast api; runTask(api.getData(3, 880, 0, 1042)); },
         "/50/05/SetInfo_Subscribe_Podcast.asp",
         {{"userNo", "1042"}, {"category", "3"}, {"progID", "880"}, {"subscribe", "0"}, {"protoVer", "2"}}},
        // clang-format on
    });
}

TEST_F(SubscriptionApiTest, SubscribedProgrammes)
{
    // The second record has no thumb, which must read as an empty string.
    server.route("/50/05/GetInfo_Subscribe_Prog.asp", FakeReply::json(R"({"Subscribe_Prog":[
        {"ch":1,"pid":345,"progName":"아침","dispTime":"07:00~09:00","thumb":"P345.jpg"},
        {"ch":2,"pid":346,"progName":"저녁","dispTime":"18:00~20:00"}]})"));
    APIGetInfoSubscribeProg api;
    const auto list = runTask(api.getList(1));
    ASSERT_EQ(list.size(), 2);
    // The thumb stays the bare file name from the reply. Podcast images, by contrast, are
    // completed to a full address.
    EXPECT_EQ(list[0], (ModelSubscribeProg{1, 345, "아침", "07:00~09:00", "P345.jpg"}));
    EXPECT_EQ(list[1].thumb, QString());
    // Writing a model to JSON and reading it back must give an equal one, so toJson and fromJson
    // have to keep using the same keys.
    EXPECT_EQ(ModelSubscribeProg::fromJson(list[0].toJson()), list[0]);

    // The caller cannot tell these two replies apart, as both give an empty list.
    for (const FakeReply &reply : {FakeReply::json(R"({"result":"SUC"})"), failingReply()}) {
        server.route("/50/05/GetInfo_Subscribe_Prog.asp", reply);
        EXPECT_TRUE(runTask(api.getList(1)).isEmpty());
    }
    // A key that is present but holds text is an error, not a missing list.
    server.route("/50/05/GetInfo_Subscribe_Prog.asp", FakeReply::json(R"({"Subscribe_Prog":"none"})"));
    EXPECT_THROW(runTask(api.getList(1)), JsonTypeError);
}

TEST_F(SubscriptionApiTest, SubscribedPodcasts)
{
    const QString path = QStringLiteral("/50/05/GetInfo_Subscribe_Podcast.asp");
    // The first record carries just img and the second just thumb, so each shows how the other
    // field is filled. The second also leaves out its category.
    server.route(path, FakeReply::json(R"({"Subscribe_Podcast":[
        {"progID":11003,"category":1,"progName":"뉴스","img":"pc_11003.jpg"},
        {"progID":12010,"progName":"음악","thumb":"http://images.test/t.jpg"}]})"));
    APIGetInfoSubscribePodcast api;
    const auto list = runTask(api.getList(1));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].progID, 11003);
    EXPECT_EQ(list[0].category, 1);
    // The expected address comes from the model's own imageUrl, so this checks that the name was
    // completed and not what the address looks like.
    EXPECT_EQ(list[0].img, ModelPodcastProgram::imageUrl(QStringLiteral("pc_11003.jpg")));
    // With no thumb in the reply, the thumb takes the same completed address as img.
    EXPECT_EQ(list[0].thumb, list[0].img);
    EXPECT_EQ(list[1].category, 2); // taken from the programme number
    // Here img is filled from thumb, and a value that is already a full address is kept unchanged.
    EXPECT_EQ(list[1].img, QStringLiteral("http://images.test/t.jpg"));

    for (const FakeReply &reply : {FakeReply::json(R"({"result":"SUC"})"), failingReply()}) {
        server.route(path, reply);
        EXPECT_TRUE(runTask(api.getList(1)).isEmpty());
    }
    // A number written as text is not converted. It fails the whole list.
    server.route(path, FakeReply::json(R"({"Subscribe_Podcast":[{"progID":"11003"}]})"));
    EXPECT_THROW(runTask(api.getList(1)), JsonTypeError);
}

} // namespace
