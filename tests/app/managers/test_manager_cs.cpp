/*
 * Checks CsManager against canned server replies. The list calls are static and either return the
 * parsed entries or throw, while writing and deleting go through an instance and report an
 * outcome. A write reads the member's questions first, so that a reply without a result can be
 * settled by reading the list again and comparing. WriteReadBack keeps state beyond a single call
 * and is reset around the test that uses it.
 */
#include "app/apis/api_base.h"
#include "app/managers/manager_cs.h"
#include "app/services/write_read_back.h"
#include "tests/app/apis/endpoint_test.h"

#include <memory>

using fakes::FakeReply;
using testing_support::runTask;

namespace {

using CsManagerTest = EndpointTest;

TEST_F(CsManagerTest, ListsReadTheirKeyAndFailWhenTheRequestFails)
{
    reply("/mobile/cs/GetInfo_CS_Tips.asp", R"({"VAV_Tips":[{"itemID":3,"title":"녹음하기"}]})");
    reply("/mobile/cs/GetInfo_CS_Faq.asp", R"({"CS_FAQ":[{"itemID":7,"question":"소리가 안 나요"},{"itemID":8}]})");
    // An empty list is a valid answer and must come back as empty, not as an error.
    reply("/mobile/cs/GetInfo_CS.asp", R"({"My_CS_List":[]})"); // a listener without questions

    const auto tips = runTask(CsManager::getTipList());
    ASSERT_EQ(tips.size(), 1);
    EXPECT_EQ(tips[0].title, QStringLiteral("녹음하기"));
    const auto faq = runTask(CsManager::getFaqList());
    // The second entry has an itemID and no question, and it still counts: incomplete entries are
    // not dropped.
    ASSERT_EQ(faq.size(), 2);
    EXPECT_EQ(faq[0].itemID, 7);
    EXPECT_TRUE(runTask(CsManager::getOneToOneList(1042)).isEmpty());
    // The last request is the one-to-one list's, as it was the last of the three calls.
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
    // Reset here and again at the end, so the test neither inherits read-back state nor leaves its
    // own behind.
    WriteReadBack::resetForTesting();
    CsManager manager;
    // done() folds the outcome into a bool, so a refused write and one whose fate is unknown both
    // read as false. The deletion below keeps its outcome, which lets the test tell those two
    // apart.
    auto write = [&] { return runTask(manager.writeOneToOneQuestion(100, "DESKTOP-1", 10, "소리가 안 나요", "재생 문의", 1042)).done(); };
    auto del = [&] { return runTask(manager.delOneToOneQuestion(55, 1042)); };

    struct Case
    {
        const char *body;
        bool written;
        WriteOutcome deleted;
    };
    // SUC alone counts as success. DUP is refused just like ERR, even though it is a well-formed
    // answer.
    for (const Case &c : {Case{R"({"Result":"SUC"})", true, WriteOutcome::done}, Case{R"({"Result":"ERR"})", false, WriteOutcome::refused},
                          Case{R"({"Result":"DUP"})", false, WriteOutcome::refused}}) {
        SCOPED_TRACE(c.body);
        answerAll(c.body);
        // Emptied so that positions 0 and 1 below belong to this write and not to the row before.
        server.clearRequests();
        EXPECT_EQ(write(), c.written);
        // The member's questions are read before the question is written.
        ASSERT_EQ(server.requests().size(), 2);
        EXPECT_EQ(server.requests().at(0).path, QStringLiteral("/mobile/cs/GetInfo_CS.asp"));
        EXPECT_EQ(server.requests().at(1).path, QStringLiteral("/mobile/cs/SetInfo_CS.asp"));
        // Emptied again, so that first() is the deletion's own request.
        server.clearRequests();
        EXPECT_EQ(del().outcome, c.deleted);
        EXPECT_EQ(server.requests().first().query, (QueryPairs{{"userNo", "1042"}, {"itemID", "55"}, {"protoVer", "2"}}));
    }

    // A reply without a result is read back: the question written is there.
    auto held = std::make_shared<QByteArray>(R"({"My_CS_List":[]})");
    // Both handlers hold the same bytes through the shared pointer. The list is empty until the
    // write arrives, and from then on it holds a question with the title and text that write()
    // sends, so the two reads differ just as they would on a real server.
    server.route(QStringLiteral("/mobile/cs/SetInfo_CS.asp"), [held](const fakes::RecordedRequest &) {
        *held = R"({"My_CS_List":[{"itemID":9,"title":"재생 문의","question":"소리가 안 나요"}]})";
        // An empty object carries no Result, which leaves the outcome open and triggers the
        // read-back.
        return FakeReply::json("{}");
    });
    server.route(QStringLiteral("/mobile/cs/GetInfo_CS.asp"), [held](const fakes::RecordedRequest &) { return FakeReply::json(*held); });
    server.clearRequests();
    EXPECT_TRUE(write());
    // One read before the write and one after it; a write with a clear result needs the first
    // alone.
    EXPECT_EQ(server.requestsTo(QStringLiteral("/mobile/cs/GetInfo_CS.asp")).size(), 2);
    // The handlers for these two paths are removed so that the common answers set below apply to
    // them again.
    server.unroute(QStringLiteral("/mobile/cs/SetInfo_CS.asp"));
    server.unroute(QStringLiteral("/mobile/cs/GetInfo_CS.asp"));

    // A deletion without a result is read back as well: "{}" holds no question, so the
    // deletion is found made.
    answerAll("{}");
    EXPECT_EQ(del().outcome, WriteOutcome::done);

    // No answer, and the list cannot be read either: unknown, never success.
    answerAll(failingReply());
    // For the write, false covers unknown as well; the deletion's outcome on the next line shows
    // the difference from a refusal.
    EXPECT_FALSE(write());
    EXPECT_EQ(del().outcome, WriteOutcome::unknown);
    WriteReadBack::resetForTesting();
}

} // namespace
