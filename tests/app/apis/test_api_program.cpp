/*
 * Checks the endpoints that read programme schedules and the one that reads a single programme. A
 * shared table describes the list endpoints, so the same replies run through all of them and
 * differences in query order and failure behaviour show up side by side. The list calls stamp the
 * requested channel and station on what they return, while the single programme keeps what the
 * reply says.
 */
#include "app/apis/api_get_info_program_date.h"
#include "app/apis/api_get_info_program_item.h"
#include "app/apis/api_info_cache_prog_now.h"
#include "app/apis/api_info_cache_program.h"
#include "tests/app/apis/endpoint_test.h"

#include <functional>

using testing_support::runTask;

namespace {

class ProgramTest : public EndpointTest
{
};

using ListCall = std::function<QList<ModelProgram>()>;

// One row per list endpoint. getList hides the differing signatures behind a call without
// arguments, which lets the tests loop over the rows.
struct ListEndpoint
{
    const char *name;
    const char *path;
    const char *query; // for channel 1, station 3
    // Selects which expected outcome applies in the failure test. It covers the failed call and
    // the empty object, not wrongly shaped replies, which throw for all rows.
    bool emptyOnFailure;
    ListCall getList;
};

// The table is a local static, built on the first call, so the returned reference stays valid for
// the tests that share it.
const QList<ListEndpoint> &listEndpoints()
{
    static const QList<ListEndpoint> endpoints{
        {"day", "/50/01/InfoCache_Program.asp", "ch=1&station=3", true,
         [] {
             APIInfoCacheProgram api;
             return runTask(api.getList(1, 3));
         }},
        {"now", "/50/01/InfoCache_ProgNow.asp", "station=3&ch=1", false,
         [] {
             APIInfoCacheProgNow api;
             return runTask(api.getList(1, 3));
         }},
        {"date", "/50/01/GetInfo_Program_Date.asp", "station=3&ch=1&fetchDate=2026-12-14", false,
         [] {
             APIGetInfoProgramDate api;
             // The date stands between channel and station, unlike the other two calls, which take
             // channel and station next to each other.
             return runTask(api.getList(1, QStringLiteral("2026-12-14"), 3));
         }},
    };
    return endpoints;
}

TEST_F(ProgramTest, ListsCarryTheRequestedChannelAndStationInReplyOrder)
{
    // The first programme claims station 9 and channel 2, and the second names neither. Both must
    // come out as station 3 and channel 1, the values asked for.
    answerAll(R"({"ProgramList":[)"
              R"({"Station":9,"CH":2,"PID":1001,"PName":"새벽을 여는 음악","Start":500,"End":700},)"
              R"({"PID":1002,"PName":"지역 소식","Start":700,"End":2359,"Urban_Local":1}]})");
    for (const ListEndpoint &e : listEndpoints()) {
        SCOPED_TRACE(e.name);
        const QList<ModelProgram> list = e.getList();
        EXPECT_EQ(lastRequest().path, QString::fromLatin1(e.path));
        // The raw query is compared, so parameter order counts: the day endpoint sends ch first
        // and the other two send station first.
        EXPECT_EQ(lastRequest().rawQuery, QByteArray(e.query));
        ASSERT_EQ(list.size(), 2);
        EXPECT_EQ(list[0].pid, 1001);
        EXPECT_EQ(list[1].pid, 1002);
        for (const ModelProgram &p : list) {
            EXPECT_EQ(p.ch, 1);
            EXPECT_EQ(p.station, 3);
        }
        // An End of 2359 is read as 2400, so the last programme reaches the end of the day.
        EXPECT_EQ(list[1].end, 2400);
        EXPECT_EQ(list[1].urbanLocal, 1);
    }
}

TEST_F(ProgramTest, FailureFormsOfTheLists)
{
    enum Outcome {
        empty,
        requestFailed,
        typeError
    };
    struct Case
    {
        const char *name;
        // Kept as a function because the replies must be installed one case at a time, inside the
        // loop.
        std::function<void()> install;
        Outcome day;    // the information cache's whole day
        Outcome others; // the programme now and the schedule by date
    };
    // For the day endpoint an entirely empty object means an empty schedule, but an object with
    // other keys and no ProgramList is a type error. The other endpoints reject both. A list that
    // is present and empty is valid for all of them.
    const Case cases[] = {
        {"failed call", [this] { failAll(); }, empty, requestFailed},
        {"empty object", [this] { answerAll("{}"); }, empty, typeError},
        {"no list", [this] { answerAll(R"({"Result":"SUC"})"); }, typeError, typeError},
        {"list is null", [this] { answerAll(R"({"ProgramList":null})"); }, typeError, typeError},
        {"element not an object", [this] { answerAll(R"({"ProgramList":[1]})"); }, typeError, typeError},
        {"wrong-typed field", [this] { answerAll(R"({"ProgramList":[{"PID":1,"Start":"0600"}]})"); }, typeError, typeError},
        {"empty list", [this] { answerAll(R"({"ProgramList":[]})"); }, empty, empty},
    };
    for (const Case &c : cases) {
        c.install();
        for (const ListEndpoint &e : listEndpoints()) {
            SCOPED_TRACE(std::string(c.name) + " / " + e.name);
            // For the reply {}, the day row takes the first column and expects an empty list,
            // while the other two take the second and expect JsonTypeError.
            switch (e.emptyOnFailure ? c.day : c.others) {
            case empty: EXPECT_TRUE(e.getList().isEmpty()); break;
            case requestFailed: EXPECT_THROW(e.getList(), APIRequestFailed); break;
            case typeError: EXPECT_THROW(e.getList(), JsonTypeError); break;
            }
        }
    }
}

TEST_F(ProgramTest, OneProgrammeIsTheWholeReplyAndRequiresAValue)
{
    // The programme is the top-level object, with no list or wrapper key. The call passes no
    // channel or station, so 2 and 4 can come from the reply alone.
    answerAll(R"({"Station":4,"CH":2,"PID":1001,"PName":"정오의 라디오","Start":1200,"End":1400})");
    APIGetInfoProgramItem api;
    const ModelProgram program = runTask(api.getItem(1001));
    EXPECT_EQ(lastRequest().path, QStringLiteral("/50/01/GetInfo_Program_Item.asp"));
    EXPECT_EQ(lastRequest().rawQuery, QByteArray("progID=1001"));
    EXPECT_EQ(program.pName, QStringLiteral("정오의 라디오"));
    EXPECT_EQ(program.ch, 2);
    EXPECT_EQ(program.station, 4);

    // An empty object is accepted and gives a default programme. Not all defaults are zero: bgMain
    // starts at 4.
    answerAll("{}");
    const ModelProgram blank = runTask(api.getItem(1));
    EXPECT_EQ(blank.pid, 0);
    EXPECT_EQ(blank.bgMain, 4);

    // A single programme has no empty form to fall back on, so a failed request has to throw.
    failAll();
    EXPECT_THROW(runTask(api.getItem(1)), APIRequestFailed);
    answerAll(R"({"PID":"1001"})");
    EXPECT_THROW(runTask(api.getItem(1)), JsonTypeError);
}

} // namespace
