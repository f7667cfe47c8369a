#include "app/services/to_dj_text_service.h"
#include "app/services/write_read_back.h"
#include "tests/app/apis/endpoint_test.h"

using testing_support::runTask;

namespace {

const QString kWrite = QStringLiteral("/50/07/Write_ToDJ_Item.asp");
const QString kDelete = QStringLiteral("/50/07/Del_ToDJ_Item.asp");

ToDjText songRequest()
{
    ToDjText text;
    text.ch = 1;
    text.pid = 1234;
    text.station = 2;
    text.textType = 1;
    text.title = QStringLiteral("노래 - 가수");
    text.body = QStringLiteral("부탁해요 ");
    text.reqSong = QStringLiteral("노래");
    return text;
}

const QueryPairs kWritten{{"station", "2"}, {"ch", "1"}, {"pid", "1234"}, {"userNo", "42"}, {"textType", "1"}, {"title", "노래 - 가수"}, {"comment", "부탁해요 "}, {"reqSong", "노래"}, {"userID", "me"}, {"dispName", "나"}, {"protoVer", "2"}};

using ToDjTextServiceTest = EndpointTest;

} // namespace

// A new text goes without an ID, a rewritten one names its text; a deletion names the text
// and the member. Every field reaches the server as given, untrimmed.
TEST_F(ToDjTextServiceTest, WritesRewritesAndDeletesTheListenersText)
{
    ToDjText rewritten = songRequest();
    rewritten.textID = 88;
    expectRequests({
        {"new text",
         [] { EXPECT_EQ(runTask(ToDjTextService::write(songRequest(), QStringLiteral("나"), QStringLiteral("me"), 42)), "SUC"); },
         kWrite, kWritten},
        {"rewritten text",
         [&] { EXPECT_EQ(runTask(ToDjTextService::write(rewritten, QStringLiteral("나"), QStringLiteral("me"), 42)), "SUC"); },
         kWrite, kWritten + QueryPairs{{"textID", "88"}}},
        {"deletion", [] { EXPECT_TRUE(runTask(ToDjTextService::remove(88, 42)).done()); }, kDelete, {{"userNo", "42"}, {"textID", "88"}, {"protoVer", "2"}}},
    });
}

// The server's refusal comes through as its result text; a write that failed gives an empty
// one and throws nothing, and a deletion that failed, whose read-back fails too, is unknown.
TEST_F(ToDjTextServiceTest, AnswersTheResultTextAndEmptyWhenTheCallFailed)
{
    WriteReadBack::resetForTesting();
    answerAll(R"({"Result":"ERR"})");
    EXPECT_EQ(runTask(ToDjTextService::write(songRequest(), QStringLiteral("나"), QStringLiteral("me"), 42)), "ERR");
    const WriteResult refused = runTask(ToDjTextService::remove(88, 42));
    EXPECT_EQ(refused.outcome, WriteOutcome::refused);
    EXPECT_EQ(refused.reason, QStringLiteral("ERR"));
    answerAll(failingReply());
    EXPECT_EQ(runTask(ToDjTextService::write(songRequest(), QStringLiteral("나"), QStringLiteral("me"), 42)), QString());
    EXPECT_EQ(runTask(ToDjTextService::remove(88, 42)).outcome, WriteOutcome::unknown);
    WriteReadBack::resetForTesting();
}
