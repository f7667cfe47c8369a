/*
 * Checks the endpoints for a user's own texts, own replies and hidden users against the fake
 * server, along with the chat model's text form. A test installs a reply for a path, runs the
 * endpoint's task through runTask and compares what comes back, so a route must be set before the
 * call that needs it. Request lines are checked first, then the reading of records, then failures.
 * List calls turn a failed call into an empty list, while hiding and unhiding hand the failure to
 * the caller inside the response.
 */
#include "app/apis/api_del_my_hide_user.h"
#include "app/apis/api_get_info_my_hide_user.h"
#include "app/apis/api_get_info_my_reply.h"
#include "app/apis/api_get_info_my_text.h"
#include "app/apis/api_set_my_hide_user.h"
#include "app/models/model_my_chat.h"
#include "tests/app/apis/endpoint_test.h"

using fakes::FakeReply;
using testing_support::runTask;

namespace {

class MyPageApiTest : public EndpointTest
{
};

TEST_F(MyPageApiTest, RequestLines)
{
    // The results are dropped here because the request alone is under test. Argument order differs
    // from query order: getData("별밤 지기", 77, 1042) sends 1042 as userNo and 77 as hideUserNo. The
    // hide and unhide calls also send a hideProtoVer of 2 that the caller does not pass.
    expectRequests({
        // clang-format off
        {"my texts", [] { APIGetInfoMyText api; runTask(api.getList(1042)); }, "/50/08/GetInfo_MyText.asp",
         {{"userNo", "1042"}, {"protoVer", "2"}}},
        {"my replies", [] { APIGetInfoMyReply api; runTask(api.getList(1042)); }, "/50/08/GetInfo_MyReply.asp",
         {{"userNo", "1042"}, {"protoVer", "2"}}},
        {"hidden users", [] { APIGetInfoMyHideUser api; runTask(api.getList(1042)); }, "/50/08/GetInfo_HideUser.asp",
         {{"userNo", "1042"}, {"protoVer", "2"}}},
        {"hide", [] { APISetMyHideUser api; runTask(api.getData("별밤 지기", 77, 1042)); }, "/50/08/SetInfo_HideUser.asp",
         {{"userNo", "1042"}, {"hideUserNo", "77"}, {"hideProtoVer", "2"}, {"hideDispName", "별밤 지기"}, {"protoVer", "2"}}},
        {"unhide", [] { APIDelMyHideUser api; runTask(api.getData(77, 1042)); }, "/50/08/DelInfo_HideUser.asp",
         {{"userNo", "1042"}, {"hideUserNo", "77"}, {"hideProtoVer", "2"}, {"protoVer", "2"}}},
        // clang-format on
    });
}

TEST_F(MyPageApiTest, ListsReadTheirRecordsWithDefaultsForMissingKeys)
{
    // The first record leaves out station, ch and cntReply, which must read as 0. The second
    // carries nothing but its textID.
    server.route("/50/08/GetInfo_MyText.asp", FakeReply::json(R"({"My_Text":[
        {"textID":5,"textType":1,"progID":12,"progName":"아침의 노래","regDate":"2026-12-14 08:10","title":"신청",
         "content":"잘 듣고 있어요","reqSong":"봄날","userID":"kim","dispName":"김","blocked":0},
        {"textID":6}]})"));
    APIGetInfoMyText texts;
    const auto textList = runTask(texts.getList(1));
    ASSERT_EQ(textList.size(), 2);
    EXPECT_EQ(textList[0].reqSong, QStringLiteral("봄날"));
    EXPECT_EQ(textList[0].textType, 1);
    EXPECT_EQ(textList[0].station, 0);
    EXPECT_EQ(textList[0].ch, 0);
    EXPECT_EQ(textList[0].cntReply, 0);
    // A default-constructed model with the same textID must equal the record read from
    // {"textID":6}. Defaults used in reading and defaults of the type therefore have to change
    // together.
    ModelMyText onlyID;
    onlyID.textID = 6;
    EXPECT_EQ(textList[1], onlyID);

    server.route("/50/08/GetInfo_MyReply.asp", FakeReply::json(R"({"My_Reply":[
        {"parentID":3,"replyID":9,"replyType":4,"station":1,"ch":2,"progID":12,"content":"좋아요"}]})"));
    APIGetInfoMyReply replies;
    const auto replyList = runTask(replies.getList(1));
    ASSERT_EQ(replyList.size(), 1);
    EXPECT_EQ(replyList[0].replyType, 4);
    EXPECT_EQ(replyList[0].ch, 2);
    // A missing text key gives an empty string. Qt treats null and empty strings as equal here.
    EXPECT_EQ(replyList[0].reqSong, QString());

    server.route("/50/08/GetInfo_HideUser.asp", FakeReply::json(R"({"HideUser":[
        {"hideUserNo":77,"hideProtoVer":1,"hideDispName":"별밤"}]})"));
    APIGetInfoMyHideUser hidden;
    const auto hiddenList = runTask(hidden.getList(1));
    ASSERT_EQ(hiddenList.size(), 1);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(hiddenList[0], (ModelBlockedUser{77, 1, "별밤"}));
    // The text is compared exactly, including the space after each colon and comma, so a compact
    // JSON writer would not pass.
    EXPECT_EQ(hiddenList[0].toString(), QStringLiteral(R"({"hideUserNo": 77, "hideProtoVer": 1, "hideDispName": "별밤"})"));
}

TEST_F(MyPageApiTest, ListsAreEmptyWhenTheCallFailsOrTheKeyIsMissingAndFailOnWrongTypes)
{
    struct Case
    {
        const char *name;
        FakeReply reply;
        // True when the reply must raise JsonTypeError, false when it must read as an empty list.
        bool throws;
    };
    // The line between the two outcomes is whether My_Text is present. Without it the list is
    // empty, but once it is there its shape must be right. One bad element fails the whole list:
    // [{"textID":1},2] gives no partial result with the first record.
    const Case cases[] = {
        {"failed call", failingReply(), false},
        {"no list key", FakeReply::json(R"({"Result":"SUC"})"), false},
        {"empty list", FakeReply::json(R"({"My_Text":[]})"), false},
        {"list key holds an object", FakeReply::json(R"({"My_Text":{"textID":1}})"), true},
        {"element is a number", FakeReply::json(R"({"My_Text":[{"textID":1},2]})"), true},
        {"text where an integer belongs", FakeReply::json(R"({"My_Text":[{"textID":"1"}]})"), true},
    };
    for (const Case &c : cases) {
        // The assertions below are shared by all cases, so the trace is what tells which one
        // failed.
        SCOPED_TRACE(c.name);
        server.route("/50/08/GetInfo_MyText.asp", c.reply);
        APIGetInfoMyText api;
        if (c.throws) {
            EXPECT_THROW(runTask(api.getList(1)), JsonTypeError);
        } else {
            EXPECT_TRUE(runTask(api.getList(1)).isEmpty());
        }
    }
}

TEST_F(MyPageApiTest, HideAndUnhideHandBackTheResponse)
{
    server.route("/50/08/SetInfo_HideUser.asp", FakeReply::json(R"({"Result":"SUC"})"));
    APISetMyHideUser hide;
    const auto taken = runTask(hide.getData("x", 1, 2));
    // This must stop the test when it fails, because the next line dereferences the value.
    ASSERT_TRUE(taken.value);
    EXPECT_EQ(taken.value->value("Result").toString(), QStringLiteral("SUC"));

    // A failure is not thrown here. It arrives as success false with an error type and no value,
    // so callers have to look at the response.
    server.route("/50/08/DelInfo_HideUser.asp", failingReply());
    APIDelMyHideUser unhide;
    const auto failed = runTask(unhide.getData(1, 2));
    EXPECT_FALSE(failed.success);
    EXPECT_EQ(failed.errorType, APIErrorType::invalidResponse);
    EXPECT_FALSE(failed.value);
}

TEST(ModelMyChat, StoredTextKeepsKeyOrderAndReadsBackWhatever)
{
    // textID, reqSong and blocked stay unset to show that defaults are written out too, as 0, ""
    // and 0.
    ModelMyChat line;
    line.textType = 2;
    line.station = 3;
    line.ch = 1;
    line.progID = 120;
    line.progName = "정오의 \"희망\"곡";
    line.regDate = "2026-12-14 12:05:09";
    line.content = "hi";
    line.userID = "kim";
    line.dispName = "김";
    // Compared as text because the key order is part of the format. Going through QJsonObject
    // would lose it, since that type sorts its keys.
    EXPECT_EQ(line.toString(), QStringLiteral(R"({"textID": 0, "textType": 2, "station": 3, "ch": 1, "progID": 120, )"
                                              R"("progName": "정오의 \"희망\"곡", "regDate": "2026-12-14 12:05:09", )"
                                              R"("content": "hi", "reqSong": "", "userID": "kim", "dispName": "김", "blocked": 0})"));

    // These contents would break a writer that pastes text between quotes: quotes, a backslash and
    // a newline, a tab and a control character, text that imitates the end of the field followed
    // by another blocked key, and an emoji outside the basic plane. The space after \x01 ends the
    // hex escape, which would otherwise take in the c of ctl.
    for (const QString &content : {QStringLiteral("say \"hi\" \\ back\nnext line"), QStringLiteral("tab\there \x01 ctl"),
                                   QStringLiteral("}, \"blocked\": 1, {"), QStringLiteral("이모티콘 😀 / 끝")}) {
        SCOPED_TRACE(content.toStdString());
        const ModelMyChat edited = line.copyWith(content);
        EXPECT_EQ(edited.content, content);
        // Putting the old content back must give the original line again, which shows that
        // copyWith carries the other fields over.
        EXPECT_EQ(edited.copyWith(line.content), line);
        QJsonParseError error{};
        // Qt's parser reads the hand-ordered text, so escaping mistakes show up as a parse error
        // before the models are compared.
        const QJsonDocument doc = QJsonDocument::fromJson(edited.toString().toUtf8(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << edited.toString().toStdString();
        EXPECT_EQ(ModelMyChat::fromJson(doc.object()), edited);
        // A newline in the content has to be written as an escape, so that one stored record stays
        // on one line.
        EXPECT_FALSE(edited.toString().contains('\n'));
    }
}

} // namespace
