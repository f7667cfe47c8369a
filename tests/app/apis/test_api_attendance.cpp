/*
 * Checks the attendance endpoints from two sides: the path and ordered query each call sends, then
 * what it makes of good, failed and wrongly typed replies. In the reading tests a later route for
 * a path takes the place of the earlier one, so the same api object meets several replies in turn
 * and the order of those steps matters.
 */
#include "app/apis/api_get_info_attend_my_cnt.h"
#include "app/apis/api_get_info_attend_prog_all.h"
#include "app/apis/api_get_info_attend_top100.h"
#include "app/apis/api_set_info_attend.h"
#include "tests/app/apis/endpoint_test.h"

using fakes::FakeReply;
using testing_support::runTask;

namespace {

class AttendanceApiTest : public EndpointTest
{
};

TEST_F(AttendanceApiTest, RequestLines)
{
    // Only the requests are judged, so the lambdas drop their results. The check-in sends its
    // values in another order than it takes them, and the straight apostrophe in kim' goes out as
    // a curly one. The protoVer of the own rank and all programmes requests is not among their
    // arguments.
    expectRequests({
        // clang-format off
        {"check-in", [] { APISetInfoAttend api; runTask(api.getData("별밤", 2, 345, "서울", 1, "kim'", 1042)); },
         "/50/05/SetInfo_Attend.asp",
         {{"pid", "345"},
          {"userNo", "1042"},
          {"protoVer", "2"},
          {"devType", "1"},
          {"userID", "kim‘"},
          {"dispName", "별밤"},
          {"gender", "2"},
          {"resiZone", "1"},
          {"resiName", "서울"}}},
        {"own rank", [] { APIGetInfoAttendMyCnt api; runTask(api.getModels(345, 1042)); }, "/50/05/GetInfo_Attend_My_Cnt.asp",
         {{"pid", "345"}, {"userNo", "1042"}, {"protoVer", "2"}}},
        {"top 100", [] { APIGetInfoAttendTop100 api; runTask(api.getModels(345)); }, "/50/05/GetInfo_Attend_Top100.asp",
         {{"pid", "345"}}},
        {"all programmes", [] { APIGetInfoAttendProgAll api; runTask(api.getList(1042)); }, "/50/05/GetInfo_Attend_Prog_All.asp",
         {{"userNo", "1042"}, {"protoVer", "2"}}},
        // clang-format on
    });
}

TEST_F(AttendanceApiTest, OwnRankIsReadFromTheWholeReplyOrIsAbsent)
{
    // The fields sit at the top of the reply, with no key around them.
    server.route("/50/05/GetInfo_Attend_My_Cnt.asp",
                 FakeReply::json(R"({"result":"SUC","myInfoExist":1,"myAboveCnt":4,"myAttendCnt":31,
                                     "myDispName":"별밤","myUserID":"kim","myGender":"F","myArea":"서울"})"));
    APIGetInfoAttendMyCnt api;
    const auto rank = runTask(api.getModels(1, 2));
    ASSERT_TRUE(rank);
    EXPECT_EQ(*rank, (ModelAttendMyRank{"SUC", 1, 4, 31, "별밤", "kim", "F", "서울"}));
    EXPECT_EQ(ModelAttendMyRank::fromJson(rank->toJson()), *rank);

    // A failed call gives no rank, while a value of the wrong type, as below, throws, so a caller
    // can tell the two apart.
    server.route("/50/05/GetInfo_Attend_My_Cnt.asp", failingReply());
    EXPECT_FALSE(runTask(api.getModels(1, 2)));

    server.route("/50/05/GetInfo_Attend_My_Cnt.asp", FakeReply::json(R"({"myAttendCnt":"31"})"));
    EXPECT_THROW(runTask(api.getModels(1, 2)), JsonTypeError);
}

TEST_F(AttendanceApiTest, ListsReadTheirRecords)
{
    server.route("/50/05/GetInfo_Attend_Top100.asp", FakeReply::json(R"({"Prog_Attend_Top100":[
        {"rankNo":1,"userNo":9,"protoVer":2,"dispName":"일등","userID":"first","gender":"M","area":"부산","attendCnt":300}]})"));
    APIGetInfoAttendTop100 top;
    const auto rows = runTask(top.getModels(1));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], (ModelAttendUserRank{1, 9, 2, "일등", "first", "M", "부산", 300}));

    // Here pid is text, although the requests take it as a number. The second record has only a
    // name, so its pid must read as empty and its count as 0.
    server.route("/50/05/GetInfo_Attend_Prog_All.asp", FakeReply::json(R"({"Prog_Attend":[
        {"pid":"345","attendCnt":12,"progName":"아침","dispTime":"07:00~09:00","thumb":"P345.jpg"},
        {"progName":"저녁"}]})"));
    APIGetInfoAttendProgAll all;
    const auto mine = runTask(all.getList(2));
    ASSERT_EQ(mine.size(), 2);
    EXPECT_EQ(mine[0], (ModelMyAttend{"345", 12, "아침", "07:00~09:00", "P345.jpg"}));
    EXPECT_EQ(mine[1].pid, QString());
    EXPECT_EQ(mine[1].attendCnt, 0);

    for (const char *path : {"/50/05/GetInfo_Attend_Top100.asp", "/50/05/GetInfo_Attend_Prog_All.asp"})
        server.route(path, failingReply());
    EXPECT_TRUE(runTask(top.getModels(1)).isEmpty());
    EXPECT_TRUE(runTask(all.getList(2)).isEmpty());

    // A number where text is expected throws rather than turning into the text 345.
    server.route("/50/05/GetInfo_Attend_Prog_All.asp", FakeReply::json(R"({"Prog_Attend":[{"pid":345}]})"));
    EXPECT_THROW(runTask(all.getList(2)), JsonTypeError);
}

} // namespace
