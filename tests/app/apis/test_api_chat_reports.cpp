/*
 * Checks the endpoints for reading and writing chat, for the blocked check, appeals and reports,
 * and for song and poll actions. A table runs each call against a canned reply and compares path,
 * query and result; a second table is built in a loop because the report methods differ only in
 * one code. The last tests pin the encoding of a chat text and the two ways of failing: the
 * getData calls hand back the failed response, while the calls returning a model throw.
 */
#include "app/apis/api_check_me_blocked.h"
#include "app/apis/api_get_info_chat.h"
#include "app/apis/api_info_cache_chat.h"
#include "app/apis/api_set_info_poll_click.h"
#include "app/apis/api_set_info_song_feel.h"
#include "app/apis/api_set_modify_song_like.h"
#include "app/apis/api_write_appeal.h"
#include "app/apis/api_write_chat.h"
#include "app/apis/api_write_notify.h"
#include "app/models/model_talk.h"
#include "app/models/model_utils.h"
#include "tests/app/apis/endpoint_test.h"

using testing_support::runTask;

namespace {

const QString kInfoCacheChat = QStringLiteral("/50/01/InfoCache_Chat.asp");
const QString kGetInfoChat = QStringLiteral("/50/01/GetInfo_Chat.asp");
const QString kWriteChat = QStringLiteral("/50/04/Write_Chat.asp");
const QString kCheckBlocked = QStringLiteral("/50/04/Check_Me_Blocked.asp");
const QString kWriteNotify = QStringLiteral("/50/04/Write_Notify.asp");
const QString kWriteAppeal = QStringLiteral("/50/04/Write_Appeal.asp");
const QString kSongLike = QStringLiteral("/50/02/ModifyInfo_Song_Like.asp");
const QString kSongFeel = QStringLiteral("/50/02/SetInfo_Song_Feel.asp");
const QString kPollClick = QStringLiteral("/50/04/SetInfo_Poll_Click.asp");

// The second line leaves out several fields, such as userID and regTime, and must still be read.
// Both chat readers get this same body.
const QByteArray kChatReply = R"({"PID":777,"Talk":[
    {"talkID":1,"userNo":42,"protoVer":2,"userID":"me","dispName":"나","talkType":0,"whisper":0,
     "emoClass":0,"emoCode":0,"talkText":"안녕하세요","regTime":"10:01:02"},
    {"talkID":2,"userNo":43,"talkType":2,"whisper":1,"emoClass":1,"emoCode":5,"talkText":"비밀"}]})";

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class ChatReportEndpoints : public EndpointTest
{
};

TEST_F(ChatReportEndpoints, RequestsAndReplies)
{
    reply(kInfoCacheChat, kChatReply);
    reply(kGetInfoChat, kChatReply);
    // The answers differ in shape: the chat write nests an object under "Result", the blocked
    // check and the reports hold plain text there, and the appeal and the song like use "RetVal".
    reply(kWriteChat, R"({"Result":{"Result":"SUC","pid":777}})");
    reply(kCheckBlocked, R"({"Result":"Blocked"})");
    reply(kWriteNotify, R"({"Result":"SUC"})");
    reply(kWriteAppeal, R"({"RetVal":"SUC"})");
    reply(kSongLike, R"({"RetVal":"SUC"})");
    reply(kSongFeel, R"({"Result":{"RetVal":"DUP"}})");
    reply(kPollClick, R"({})");

    // The readers return the raw object, so the list is turned into models here. The ASSERTs leave
    // the lambda before a missing value or entry is touched.
    const auto readsTheChat = [](const APIResponse<QJsonObject> &response) {
        ASSERT_TRUE(response.success);
        EXPECT_EQ(response.value->value("PID").toInt(), 777);
        const auto talks = ModelUtils::modelListCreater(response.value->value("Talk"), &ModelTalk::fromJson);
        ASSERT_EQ(talks.size(), 2);
        EXPECT_EQ(talks[0].talkText, QStringLiteral("안녕하세요"));
        EXPECT_TRUE(talks[1].isSecret());
    };
    const auto result = [](QCoro::Task<ModelRoziziReturn> task, const char *expected) {
        EXPECT_EQ(runTask(std::move(task)).result, QString::fromUtf8(expected));
    };

    // The fields wrap where they read best; clang-format would lay a list of braced lists out
    // on one line or one field a line.
    // clang-format off
    runRequests({
        {"chat from the information cache",
         [&] {
             APIInfoCacheChat api;
             readsTheChat(runTask(api.getData(1, 3, 1)));
         },
         kInfoCacheChat, {{"station", "3"}, {"ch", "1"}}},
        {"latest chat always asks for forty lines",
         [&] {
             APIGetInfoChat api;
             // The count of 40 is not an argument; the endpoint adds it to channel 1, programme
             // 777 and station 3.
             readsTheChat(runTask(api.getData(1, 777, 3)));
         },
         kGetInfoChat, {{"station", "3"}, {"ch", "1"}, {"pid", "777"}, {"reqSize", "40"}}},
        {"chat line of an emoticon alone",
         [&] {
             APIWriteChat api;
             const auto written = runTask(api.getModel(2, 1, 5, 777, QString(), 1, 42, 0));
             // The record is filled from the inner object: result "SUC" and pid 777. The field
             // between them is absent from the reply and stays empty.
             EXPECT_EQ(written, (ModelRoziziReturn{"SUC", "", 777}));
         },
         kWriteChat,
         {{"userNo", "42"}, {"ch", "2"}, {"pid", "777"}, {"devType", "3"}, {"talkText", ""}, {"talkType", "1"},
          {"emoClass", "1"}, {"emoCode", "5"}, {"whisper", "0"}, {"protoVer", "2"}}},
        {"secret chat line of text with an emoticon",
         [&] {
             APIWriteChat api;
             // The last argument is sent as whisper, here 1 and in the case above 0. devType and
             // protoVer are not passed in; they come from the endpoint.
             result(api.getModel(0, 2, 9, 777, QStringLiteral("비밀 얘기"), 2, 42, 1), "SUC");
         },
         kWriteChat,
         {{"userNo", "42"}, {"ch", "0"}, {"pid", "777"}, {"devType", "3"}, {"talkText", "비밀 얘기"}, {"talkType", "2"},
          {"emoClass", "2"}, {"emoCode", "9"}, {"whisper", "1"}, {"protoVer", "2"}}},
        {"blocked check",
         [&] {
             APICheckMeBlocked api;
             // "Blocked" is an ordinary result of a successful call, not an error.
             result(api.getModel(1, 777, 42), "Blocked");
         },
         kCheckBlocked, {{"ch", "1"}, {"pid", "777"}, {"userNo", "42"}}},
        {"appeal",
         [&] {
             APIWriteAppeal api;
             // The appeal answers with "RetVal", yet its text ends up in the same result field as
             // "Result" does for the others.
             result(api.getModel(1, QStringLiteral("억울합니다"), 777, 42), "SUC");
         },
         kWriteAppeal, {{"userNo", "42"}, {"ch", "1"}, {"pid", "777"}, {"objectionText", "억울합니다"}}},
        {"song like switched",
         [&] {
             APISetModifySongLike api;
             // Only the song entry and the user are passed; FeelType 2 is set by the endpoint. The
             // key differs from the feelType of the next case by its capital.
             const auto response = runTask(api.getData(9001, 42));
             EXPECT_EQ(response.value->value("RetVal").toString(), QStringLiteral("SUC"));
         },
         kSongLike, {{"userNo", "42"}, {"SongProgPK", "9001"}, {"FeelType", "2"}, {"protoVer", "2"}}},
        {"song feel: the key is feelType in lower case",
         [&] {
             APISetInfoSongFeel api;
             const auto response = runTask(api.getData(777, 123456, 9001, QStringLiteral("2026-12-14"), 42));
             // A refusal such as "DUP" does not fail the call. It has to be read from the nested
             // object of the response.
             EXPECT_EQ(response.value->value("Result").toObject().value("RetVal").toString(), QStringLiteral("DUP"));
         },
         kSongFeel,
         {{"userNo", "42"}, {"PID", "777"}, {"songID", "123456"}, {"songProgPK", "9001"}, {"songProgPKDate", "2026-12-14"},
          {"feelType", "0"}, {"protoVer", "2"}}},
        {"first vote",
         [&] {
             APISetInfoPollClick api;
             // Without a previous choice the key prevChoiceNo is not sent. The empty object in the
             // reply is enough for success.
             EXPECT_TRUE(runTask(api.getData(31, 2, std::nullopt, 42)).success);
         },
         kPollClick, {{"poll_ID", "31"}, {"itemNo", "2"}, {"userNo", "42"}}},
        {"changed vote",
         [&] {
             APISetInfoPollClick api;
             // The new choice 3 comes before the old choice 2 in the call; swapping them would
             // compile, as both are numbers.
             EXPECT_TRUE(runTask(api.getData(31, 3, 2, 42)).success);
         },
         kPollClick, {{"poll_ID", "31"}, {"itemNo", "3"}, {"userNo", "42"}, {"prevChoiceNo", "2"}}},
    });
    // clang-format on
}

TEST_F(ChatReportEndpoints, ReportsNameWhereTheContentWas)
{
    reply(kWriteNotify, R"({"Result":"SUC"})");
    using Op = QCoro::Task<ModelRoziziReturn> (APIWriteNotify::*)(int, int, qint64, QString, int, int);
    // The six methods share one signature, so a pointer to member lets a single loop cover them,
    // each with the codeWhere it must send.
    struct Case
    {
        Op op;
        const char *codeWhere;
    };
    const Case cases[] = {
        {&APIWriteNotify::notifyChat, "0"},
        {&APIWriteNotify::notifyFromDjPhoto, "1"},
        {&APIWriteNotify::notifyToDjText, "3"},
        {&APIWriteNotify::notifyToDjReply, "4"},
        {&APIWriteNotify::notifyPodcastProgReply, "5"},
        {&APIWriteNotify::notifyPodcastItemReply, "6"},
    };
    std::vector<RequestCase> table;
    for (const Case &c : cases) {
        // The method pointer is copied into the lambda because runRequests calls it after the
        // loop, when the variable c no longer exists.
        table.push_back({c.codeWhere,
                         // clang-format off
                      [op = c.op] {
                          APIWriteNotify api;
                          // Channel 2, reason 3, programme 777, the text, the reported user 43,
                          // the reporting user 42. The apostrophe leaves as U+2018, as the
                          // expected problemText shows.
                          EXPECT_EQ(runTask((api.*op)(2, 3, 777, QStringLiteral("it's rude"), 43, 42)).result,
                                    QStringLiteral("SUC"));
                      },
                      kWriteNotify,
                      {{"userNo", "42"}, {"suspectUserNo", "43"}, {"codeWhere", c.codeWhere}, {"codeWhy", "3"},
                       {"problemText", "it\u2018s rude"}, {"ch", "2"}, {"pid", "777"}}});
        // clang-format on
    }
    table.push_back({"event reply: no channel, the event as pid",
                     // clang-format off
                  [] {
                      APIWriteNotify api;
                      // This method takes no channel: 1 is the reason and 55 the event, sent as
                      // pid. The key ch is still present, with an empty value.
                      EXPECT_EQ(runTask(api.notifyEventItemReply(1, 55, QStringLiteral("spam"), 43, 42)).result,
                                QStringLiteral("SUC"));
                  },
                  kWriteNotify,
                  {{"userNo", "42"}, {"suspectUserNo", "43"}, {"codeWhere", "7"}, {"codeWhy", "1"}, {"problemText", "spam"},
                   {"ch", ""}, {"pid", "55"}}});
    // clang-format on
    runRequests(table);
    EXPECT_EQ(log.count(QStringLiteral("[APIWriteNotify] RESPONSE: {\"Result\":\"SUC\"}")), 1);
}

TEST_F(ChatReportEndpoints, TextIsEncodedByteForByte)
{
    reply(kWriteChat, R"({"Result":{"Result":"SUC"}})");
    APIWriteChat api;
    runTask(api.getModel(0, 0, 0, 1, QStringLiteral("it's 좋아 a&b"), 0, 42, 0));
    // The "&" at both ends shows that the value is complete and stands between other pairs. The
    // one inside the text must be %26, or the server would split "a&b" into two pairs.
    EXPECT_TRUE(server.requests().last().rawQuery.contains("&talkText=it%E2%80%98s%20%EC%A2%8B%EC%95%84%20a%26b&"));
}

TEST_F(ChatReportEndpoints, FailureForms)
{
    // A chat write whose "Result" is not an object fails instead of succeeding.
    for (const QByteArray &body : {QByteArray(R"({"Result":"SUC"})"), QByteArray("{}"), QByteArray("")}) {
        SCOPED_TRACE(body.toStdString());
        server.route(kWriteChat, fakes::FakeReply::json(body));
        APIWriteChat api;
        // The plain "SUC" that the reports accept is refused here because the chat write needs an
        // object under "Result". An empty body fails too, since it has no "Result" at all.
        EXPECT_THROW(runTask(api.getModel(0, 0, 0, 1, QStringLiteral("x"), 0, 42, 0)), JsonTypeError);
    }
    reply(kCheckBlocked, R"({"Result":1})");
    APICheckMeBlocked wrongType;
    EXPECT_THROW(runTask(wrongType.getModel(0, 1, 42)), JsonTypeError);

    runUnreachable({
        {"chat readers keep the failure in the response",
         [] {
             APIInfoCacheChat cache;
             APIGetInfoChat latest;
             // Nothing is thrown here, so a caller has to look at success or errorType before
             // using the value.
             EXPECT_EQ(runTask(cache.getData(0, 0)).errorType, APIErrorType::httpError);
             EXPECT_FALSE(runTask(latest.getData(0, 1, 0)).success);
         }},
        {"actions keep the failure in the response",
         [] {
             APISetModifySongLike like;
             APISetInfoSongFeel feel;
             APISetInfoPollClick vote;
             EXPECT_FALSE(runTask(like.getData(1, 42)).success);
             EXPECT_FALSE(runTask(feel.getData(1, 2, 3, QStringLiteral("2026-12-14"), 42)).success);
             EXPECT_FALSE(runTask(vote.getData(1, 1, std::nullopt, 42)).success);
         }},
        {"write, check, appeal and reports need a value",
         [] {
             APIWriteChat chat;
             APICheckMeBlocked blocked;
             APIWriteAppeal appeal;
             APIWriteNotify notify;
             // These calls return a model and have no place for an error type, so a response
             // without a value becomes an exception.
             EXPECT_THROW(runTask(chat.getModel(0, 0, 0, 1, QStringLiteral("x"), 0, 42, 0)), APIRequestFailed);
             EXPECT_THROW(runTask(blocked.getModel(0, 1, 42)), APIRequestFailed);
             EXPECT_THROW(runTask(appeal.getModel(0, QStringLiteral("x"), 1, 42)), APIRequestFailed);
             EXPECT_THROW(runTask(notify.notifyChat(0, 1, 1, QStringLiteral("x"), 43, 42)), APIRequestFailed);
             EXPECT_THROW(runTask(notify.notifyEventItemReply(1, 1, QStringLiteral("x"), 43, 42)), APIRequestFailed);
         }},
    });
    // The report logs its response even when there is none, written as "null", before the failure
    // reaches the caller.
    EXPECT_TRUE(log.contains(QStringLiteral("[APIWriteNotify] RESPONSE: null")));
}

} // namespace
