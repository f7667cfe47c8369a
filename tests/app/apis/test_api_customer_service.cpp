/*
 * Checks the customer-service calls (FAQ, tips, own questions, writing and deleting a question)
 * against a fake HTTP server, plus how a question record is read from JSON and written back. The
 * fixture points the member service at that server and the other origins at a closed port, so a
 * call sent to the wrong origin fails. Each test sets a reply for a path, runs the API task to its
 * end and looks at the value or exception. Lists and the delete throw when no usable reply comes,
 * while a write that times out returns a fail value instead.
 */
#include "app/apis/api_del_cs_question.h"
#include "app/apis/api_get_cs_tips_list.h"
#include "app/apis/api_get_info_cs_faq.h"
#include "app/apis/api_get_info_cs_my_question.h"
#include "app/apis/api_write_cs_question.h"
#include "app/models/model_utils.h"
#include "testkit/fake_time.h"
#include "tests/app/apis/endpoint_test.h"

using fakes::FakeReply;
using testing_support::runTask;

namespace {

// Only the member service answers: a request to any other server would be refused.
class CustomerServiceApiTest : public EndpointTest
{
protected:
    void SetUp() override
    {
        EndpointTest::SetUp();
        const QUrl refused(QStringLiteral("http://127.0.0.1:%1").arg(fakes::FakeHttpServer::closedPort()));
        platform::AppConfig only = testing_support::ScopedConfig::allAt(refused);
        only.memberServiceOrigin = server.origin();
        // The config from the base set-up is dropped before the new one is built, so the two don't
        // overlap. This has to follow the base SetUp.
        config.reset();
        config.emplace(only);
    }
};

TEST_F(CustomerServiceApiTest, RequestLinesGoToTheMemberService)
{
    // Argument order differs from query order. In the write row, 100 is appVer, the first 10 is
    // osVer, and the question text comes before the title; askType 0 is sent without being passed
    // in. In the delete row, 55 is the itemID and 1042 the userNo.
    expectRequests({
        // clang-format off
        {"FAQ", [] { APIGetInfoCSFAQ api; runTask(api.getList()); }, "/mobile/cs/GetInfo_CS_Faq.asp",
         {{"appType", "1"}, {"devType", "3"}}},
        {"tips", [] { APIGetCSTipsList api; runTask(api.getList()); }, "/mobile/cs/GetInfo_CS_Tips.asp",
         {{"appType", "1"}, {"devType", "3"}}},
        {"my questions", [] { APIGetInfoCSMyQuestion api; runTask(api.getList(1042)); }, "/mobile/cs/GetInfo_CS.asp",
         {{"appType", "1"}, {"userNo", "1042"}, {"protoVer", "2"}}},
        {"write", [] { APIWriteCSQuestion api; runTask(api.getModel(100, "DESKTOP-1", 10, "소리가 안 나요\n도와주세요", "재생 문의", 1042)); },
         "/mobile/cs/SetInfo_CS.asp",
         {{"appType", "1"},
          {"userNo", "1042"},
          {"protoVer", "2"},
          {"askType", "0"},
          {"title", "재생 문의"},
          {"question", "소리가 안 나요\n도와주세요"},
          {"devName", "DESKTOP-1"},
          {"devType", "3"},
          {"appVer", "100"},
          {"osVer", "10"}}},
        {"delete", [] { APIDelCSQuestion api; runTask(api.getModel(55, 1042)); }, "/mobile/cs/Del_CS.asp",
         {{"userNo", "1042"}, {"itemID", "55"}, {"protoVer", "2"}}},
        // clang-format on
    });
}

TEST_F(CustomerServiceApiTest, ListsNeedAReplyButNotTheirKey)
{
    server.route("/mobile/cs/GetInfo_CS_Tips.asp", FakeReply::json(R"({"VAV_Tips":[
        {"itemID":1,"title":"녹음하기","answer":"#(환경설정) 에서 바꾸세요","img":"tip1.png"}]})"));
    APIGetCSTipsList tips;
    const auto list = runTask(tips.getList());
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].answer, QStringLiteral("#(환경설정) 에서 바꾸세요"));

    // An empty array and a reply without the list key both count as an empty list, not as an
    // error.
    for (const char *body : {R"({"VAV_Tips":[]})", R"({"Result":"SUC"})"}) {
        server.route("/mobile/cs/GetInfo_CS_Tips.asp", FakeReply::json(body));
        EXPECT_TRUE(runTask(tips.getList()).isEmpty()) << body;
    }

    APIGetInfoCSFAQ faq;
    APIGetInfoCSMyQuestion mine;
    for (const char *path : {"/mobile/cs/GetInfo_CS_Tips.asp", "/mobile/cs/GetInfo_CS_Faq.asp", "/mobile/cs/GetInfo_CS.asp"})
        server.route(path, failingReply());
    EXPECT_THROW(runTask(tips.getList()), APIRequestFailed);
    EXPECT_THROW(runTask(faq.getList()), APIRequestFailed);
    EXPECT_THROW(runTask(mine.getList(1)), APIRequestFailed);

    // A reply that arrives but holds a string where a number is expected raises a different
    // exception from a failed request.
    server.route("/mobile/cs/GetInfo_CS_Faq.asp", FakeReply::json(R"({"CS_FAQ":[{"csStatus":"1"}]})"));
    EXPECT_THROW(runTask(faq.getList()), JsonTypeError);
}

TEST_F(CustomerServiceApiTest, AWriteThatTimesOutGivesFail)
{
    fakes::VirtualTime time;
    server.route("/mobile/cs/SetInfo_CS.asp", FakeReply::never());
    APIWriteCSQuestion api;
    auto task = api.getModel(100, "pc", 10, "q", "t", 1);
    // Time may move only once the request has reached the server; advanced earlier, the clock
    // could pass before the call has begun to wait.
    ASSERT_TRUE(testing_support::waitUntil([&] { return server.requests().size() == 1; }));
    time.advance(5000);
    EXPECT_EQ(runTask(std::move(task)), ModelRoziziReturn::fail());

    // The same API object works again after a time-out. The middle field stays empty because the
    // reply carries no fetchDate.
    server.route("/mobile/cs/SetInfo_CS.asp", FakeReply::json(R"({"Result":"SUC","pid":3})"));
    EXPECT_EQ(runTask(api.getModel(100, "pc", 10, "q", "t", 1)), (ModelRoziziReturn{"SUC", "", 3}));
}

TEST_F(CustomerServiceApiTest, DeleteNeedsAReply)
{
    APIDelCSQuestion api;
    server.route("/mobile/cs/Del_CS.asp", FakeReply::json(R"({"Result":"SUC"})"));
    EXPECT_TRUE(runTask(api.getModel(1, 2)).isSuccess());
    server.route("/mobile/cs/Del_CS.asp", failingReply());
    EXPECT_THROW(runTask(api.getModel(1, 2)), APIRequestFailed);
}

// A bare file name gets the folder in front, a full http or https address is kept, and a missing
// or null image stays empty rather than becoming the bare folder address.
TEST(ModelCSQuestion, ImageGetsTheEventFolderOnlyWhenThereIsOne)
{
    testing_support::ScopedConfig config;
    const QString folder = ModelUtils::roziziImageEventUrlParser("");
    ASSERT_EQ(folder, QStringLiteral("http://appdata.test/upload/img_cs_event/"));
    struct Case
    {
        const char *json;
        QString img;
    };
    const Case cases[] = {
        {R"({})", ""},
        {R"({"img":null})", ""},
        {R"({"img":"q1.png"})", folder + "q1.png"},
        {R"({"img":"https://cdn.example.org/q1.png"})", "https://cdn.example.org/q1.png"},
        {R"({"img":"http://cdn.example.org/q1.png"})", "http://cdn.example.org/q1.png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const ModelCSQuestion record = ModelCSQuestion::fromJson(obj(c.json));
        EXPECT_EQ(record.img, c.img);
        // The round trip works because the first parse already made "q1.png" a full address, which
        // the second parse leaves alone.
        EXPECT_EQ(ModelCSQuestion::fromJson(record.toJson()), record);
    }
    EXPECT_THROW(ModelCSQuestion::fromJson(obj(R"({"img":3})")), JsonTypeError);

    const ModelCSQuestion full = ModelCSQuestion::fromJson(obj(R"({"itemID":5,"askType":0,"csStatus":1,"modDate":"m",
        "regDate":"r","title":"t","question":"q","answer":"a","img":"x.png"})"));
    EXPECT_EQ(full, (ModelCSQuestion{5, 0, 1, "m", "r", "t", "q", "a", folder + "x.png"}));
    EXPECT_EQ(full.toJson().keys().size(), 9);
    // A missing key would read as undefined, for which isNull() is false, so this also shows that
    // the key is written.
    EXPECT_TRUE(ModelCSQuestion::fromJson(obj("{}")).toJson().value("img").isNull());
}

} // namespace
