/*
 * Checks the event calls: listing events, paging through replies, and writing or deleting a reply.
 * One test compares the paths and parameters sent, and the others set a fake reply for a path and
 * check what the API makes of it. A failing reply raises APIRequestFailed in the list, write and
 * delete calls tried here, whereas fields or list keys missing from a good reply fall back to
 * empty values.
 */
#include "app/apis/api_del_vav_event_reply.h"
#include "app/apis/api_get_info_vav_event_list.h"
#include "app/apis/api_get_info_vav_event_reply_list.h"
#include "app/apis/api_write_vav_event_reply.h"
#include "tests/app/apis/endpoint_test.h"

using fakes::FakeReply;
using testing_support::runTask;

namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class EventApiTest : public EndpointTest
{
};

TEST_F(EventApiTest, RequestLines)
{
    // The event list must send no parameters. In the write row the arguments run comment, display
    // name, eventID, userID, userNo, and the "&" inside the comment must arrive as part of the
    // value instead of starting a new parameter. The delete row passes eventID 31, then replyID 7,
    // then the user.
    expectRequests({
        {"event list", [] { APIGetInfoVAVEventList api; runTask(api.getList()); }, "/50/09/GetInfo_VAVEvent.asp", {}},
        // clang-format off
        {"reply page", [] { APIGetInfoVAVEventReplyList api; runTask(api.getList(31, 2)); }, "/50/09/GetInfo_VAVEvent_Reply.asp",
         {{"eventID", "31"}, {"page", "2"}}},
        {"write reply", [] { APIWriteVavEventReply api; runTask(api.getModel("축하해요 & 응원!", "별밤", 31, "kim", 1042)); },
         "/50/09/Write_VAVEvent_Reply.asp",
         {{"userNo", "1042"}, {"eventID", "31"}, {"comment", "축하해요 & 응원!"}, {"userID", "kim"}, {"dispName", "별밤"}, {"protoVer", "2"}}},
        {"delete reply", [] { APIDelVAVEventReply api; runTask(api.getModel(31, 7, 1042)); }, "/50/09/Del_VAVEvent_Reply.asp",
         {{"userNo", "1042"}, {"eventID", "31"}, {"replyID", "7"}, {"protoVer", "2"}}},
        // clang-format on
    });
}

TEST_F(EventApiTest, ListsReadTheirRecords)
{
    // The second record leaves out its date, content, images and link, to show that a sparse event
    // is still accepted.
    server.route("/50/09/GetInfo_VAVEvent.asp", FakeReply::json(R"({"VAV_Event":[
        {"eventID":31,"eventType":1,"modDate":"2026-12-01","title":"연말 이벤트","content":"참여하세요",
         "img":"E31.jpg","thumb":"E31_t.jpg","linkURL":"https://example.org/e/31"},
        {"eventID":32,"eventType":3,"title":"공지"}]})"));
    APIGetInfoVAVEventList events;
    const auto list = runTask(events.getList());
    ASSERT_EQ(list.size(), 2);
    // The image names come through as sent, with no folder put in front.
    EXPECT_EQ(list[0], (ModelVavEvent{31, 1, "2026-12-01", "연말 이벤트", "참여하세요", "E31.jpg", "E31_t.jpg",
                                      "https://example.org/e/31"}));
    EXPECT_EQ(list[1].linkURL, QString());
    EXPECT_EQ(list[1].img, QString());
    EXPECT_EQ(ModelVavEvent::fromJson(list[0].toJson()), list[0]);

    server.route("/50/09/GetInfo_VAVEvent_Reply.asp", FakeReply::json(R"({"Event_Reply":[
        {"modDate":"2026-12-02 10:00","replyID":7,"userNo":1042,"userID":"kim","dispName":"별밤","content":"응모!"}]})"));
    APIGetInfoVAVEventReplyList replies;
    const auto page = runTask(replies.getList(31, 1));
    ASSERT_EQ(page.size(), 1);
    EXPECT_EQ(page[0], (ModelVavEventReply{"2026-12-02 10:00", 7, 1042, "kim", "별밤", "응모!"}));

    server.route("/50/09/GetInfo_VAVEvent_Reply.asp", FakeReply::json(R"({"Event_Reply":[]})"));
    EXPECT_TRUE(runTask(replies.getList(31, 1)).isEmpty());
    server.route("/50/09/GetInfo_VAVEvent.asp", failingReply());
    EXPECT_THROW(runTask(events.getList()), APIRequestFailed);
    // A successful reply without the VAV_Event key gives an empty list, unlike the failing reply
    // just above.
    server.route("/50/09/GetInfo_VAVEvent.asp", FakeReply::json(R"({"Result":"SUC"})"));
    EXPECT_TRUE(runTask(events.getList()).isEmpty());
    // The quoted "31" is not converted to a number; the type mismatch throws.
    server.route("/50/09/GetInfo_VAVEvent.asp", FakeReply::json(R"({"VAV_Event":[{"eventID":"31"}]})"));
    EXPECT_THROW(runTask(events.getList()), JsonTypeError);
}

TEST_F(EventApiTest, WriteAndDeleteNeedAReply)
{
    APIWriteVavEventReply write;
    APIDelVAVEventReply del;
    server.route("/50/09/Write_VAVEvent_Reply.asp", FakeReply::json(R"({"Result":"SUC"})"));
    EXPECT_EQ(runTask(write.getModel("a", "b", 1, "c", 2)).result, QStringLiteral("SUC"));
    server.route("/50/09/Del_VAVEvent_Reply.asp", FakeReply::json(R"({"fetchDate":"2026-12-14"})"));
    // Without a Result key the call still succeeds, leaving result empty and the last number 0,
    // with only the fetch date filled.
    EXPECT_EQ(runTask(del.getModel(1, 2, 3)), (ModelRoziziReturn{"", "2026-12-14", 0}));

    server.route("/50/09/Write_VAVEvent_Reply.asp", failingReply());
    server.route("/50/09/Del_VAVEvent_Reply.asp", failingReply());
    EXPECT_THROW(runTask(write.getModel("a", "b", 1, "c", 2)), APIRequestFailed);
    EXPECT_THROW(runTask(del.getModel(1, 2, 3)), APIRequestFailed);
}

} // namespace
