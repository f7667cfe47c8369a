#include "app/apis/api_base.h"
#include "app/managers/manager_cs.h"
#include "app/services/write_read_back.h"
#include "tests/app/apis/endpoint_test.h"

#include <string_view>

using fakes::FakeReply;
using testing_support::runTask;

namespace {

using CsManagerTest = EndpointTest;

TEST_F(CsManagerTest, ListsReadTheirKeyAndFailWhenTheRequestFails)
{
    reply("/mobile/cs/GetInfo_CS_Tips.asp", R"({"VAV_Tips":[{"itemID":3,"title":"녹음하기"}]})");
    reply("/mobile/cs/GetInfo_CS_Faq.asp", R"({"CS_FAQ":[{"itemID":7,"question":"소리가 안 나요"},{"itemID":8}]})");
    reply("/mobile/cs/GetInfo_CS.asp", R"({"My_CS_List":[]})"); // a listener without questions

    const auto tips = runTask(CsManager::getTipList());
    ASSERT_EQ(tips.size(), 1);
    EXPECT_EQ(tips[0].title, QStringLiteral("녹음하기"));
    const auto faq = runTask(CsManager::getFaqList());
    ASSERT_EQ(faq.size(), 2);
    EXPECT_EQ(faq[0].itemID, 7);
    EXPECT_TRUE(runTask(CsManager::getOneToOneList(1042)).isEmpty());
    EXPECT_EQ(lastRequest().query, (QueryPairs{{"appType", "1"}, {"userNo", "1042"}, {"protoVer", "2"}}));

    for (const char *path : {"/mobile/cs/GetInfo_CS_Tips.asp", "/mobile/cs/GetInfo_CS_Faq.asp", "/mobile/cs/GetInfo_CS.asp"})
        server.route(path, failingReply());
    // Every list's screen tells a failure (with its retry) from an empty list.
    EXPECT_THROW(runTask(CsManager::getTipList()), APIRequestFailed);
    EXPECT_THROW(runTask(CsManager::getFaqList()), APIRequestFailed);
    EXPECT_THROW(runTask(CsManager::getOneToOneList(1042)), APIRequestFailed);
}

TEST_F(CsManagerTest, WriteAndDeleteAreTrueOnlyForSucAndADeletionWithoutAReplyIsReadBack)
{
    WriteReadBack::resetForTesting();
    CsManager manager;
    auto write = [&] { return runTask(manager.writeOneToOneQuestion(100, "DESKTOP-1", 10, "소리가 안 나요", "재생 문의", 1042)).done(); };
    auto del = [&] { return runTask(manager.delOneToOneQuestion(55, 1042)); };

    struct Case
    {
        const char *body;
        bool written;
        WriteOutcome deleted;
    };
    // A reply without a result is read back: "{}" holds no question either, so the deletion
    // is found made and the question not.
    for (const Case &c : {Case{R"({"Result":"SUC"})", true, WriteOutcome::done}, Case{R"({"Result":"ERR"})", false, WriteOutcome::refused},
                          Case{R"({"Result":"DUP"})", false, WriteOutcome::refused}, Case{"{}", false, WriteOutcome::done}}) {
        SCOPED_TRACE(c.body);
        answerAll(c.body);
        server.clearRequests();
        EXPECT_EQ(write(), c.written);
        EXPECT_EQ(server.requests().first().path, QStringLiteral("/mobile/cs/SetInfo_CS.asp"));
        EXPECT_EQ(server.requests().size(), c.body == std::string_view("{}") ? 2 : 1);
        server.clearRequests();
        EXPECT_EQ(del().outcome, c.deleted);
        EXPECT_EQ(server.requests().first().query, (QueryPairs{{"userNo", "1042"}, {"itemID", "55"}, {"protoVer", "2"}}));
    }

    // No answer, and the list cannot be read either: unknown, never success.
    answerAll(failingReply());
    EXPECT_FALSE(write());
    EXPECT_EQ(del().outcome, WriteOutcome::unknown);
    WriteReadBack::resetForTesting();
}

} // namespace
