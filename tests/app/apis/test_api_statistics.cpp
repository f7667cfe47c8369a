/*
 * Checks the endpoints that report views, screens, playback and heartbeats. Their replies carry
 * little, so the tests concentrate on the query each one sends, with a fallback reply that makes
 * the calls succeed. The last test covers apireport::send, which starts a report without waiting
 * for it: errors must end in the log and not reach the caller.
 */
#include "app/apis/api_add_view_count_event.h"
#include "app/apis/api_add_view_count_faq.h"
#include "app/apis/api_add_view_count_podcast_banner.h"
#include "app/apis/api_add_view_count_podcast_recommend.h"
#include "app/apis/api_add_view_count_tips.h"
#include "app/apis/api_app_action_screen.h"
#include "app/apis/api_app_action_screen_access.h"
#include "app/apis/api_app_action_user_time_machine.h"
#include "app/apis/api_data_app_act_play_end_podcast.h"
#include "app/apis/api_data_app_act_record_start.h"
#include "app/apis/api_data_app_act_song_search.h"
#include "app/apis/api_heart_beat.h"
#include "app/apis/api_intro_log_no_fcm_code.h"
#include "app/apis/api_intro_log_no_user_info.h"
#include "app/apis/api_report.h"
#include "tests/app/apis/endpoint_test.h"

using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// Builds a call for the request table: it creates the endpoint, runs getData with the given
// arguments and expects success. The endpoint type must be named, while the argument types are
// deduced. The arguments are captured by value because the call runs later, after sent has
// returned.
template<typename Endpoint, typename... Args>
std::function<void()> sent(Args... args)
{
    return [=] {
        Endpoint api;
        EXPECT_TRUE(runTask(api.getData(args...)).success);
    };
}

class StatisticsEndpoints : public EndpointTest
{
protected:
    void SetUp() override
    {
        // The base class prepares the fixture first, and the fallback is then added to its server.
        EndpointTest::SetUp();
        // Answers requests to paths without a route of their own, so the long table below needs no
        // reply per endpoint.
        server.setFallback([](const fakes::RecordedRequest &) { return fakes::FakeReply::json(R"({"Result":"SUC"})"); });
    }
};

TEST_F(StatisticsEndpoints, ReportRequests)
{
    // Shared by record start and song search. Their arguments (1, 777, 42) go out as ch, pid and
    // userNo, and the endpoints add protoVer and devType themselves.
    const QueryPairs channelAction{{"userNo", "42"}, {"protoVer", "2"}, {"devType", "3"}, {"ch", "1"}, {"pid", "777"}};
    // Both intro logs are called with 0, and it is still sent as userNo=0 and not left out.
    const QueryPairs introLog{{"userNo", "0"}, {"protoVer", "2"}, {"devType", "3"}};
    using Screen = APIAppActionScreenAccess;
    // Many arguments are plain integers in an order unlike the query's, so a swap would compile
    // and show up only here. The podcast call (2, 1800, 9, 11003, 1234, 42) passes the end
    // position before the start: 1800 is endTC and 1234 is startTC. The heartbeat (120, 1, 777,
    // 10, 0, 5555, 42) sends 120 as appVer, 10 as osVer, 0 as pause and 5555 as userDevID.
    runRequests({
        {"event view", sent<APIAddViewCountEvent>(5), "/50/99/Data_ViewCount_Event.asp", {{"itemID", "5"}}},
        {"FAQ view", sent<APIAddViewCountFAQ>(6), "/50/99/Data_ViewCount_FAQ.asp", {{"itemID", "6"}}},
        {"tip view", sent<APIAddViewCountTips>(7), "/50/99/Data_ViewCount_Tips.asp", {{"itemID", "7"}}},
        // clang-format off
        {"recommendation played", sent<APIAddViewCountPodcastRecommend>(8), "/50/99/Data_ViewCount_Podcast_Recommend.asp",
         {{"itemID", "8"}}},
        {"banner: any value as text", sent<APIAddViewCountPodcastBanner>(QVariant(QStringLiteral("11003a"))),
         "/50/99/Data_ViewCount_Podcast_Banner.asp", {{"itemID", "11003a"}}},
        {"banner: an integer", sent<APIAddViewCountPodcastBanner>(QVariant(11003)), "/50/99/Data_ViewCount_Podcast_Banner.asp",
         {{"itemID", "11003"}}},
        {"screen: devType but no protoVer", sent<APIAppActionScreen>(120, 1, 2, 777, 1, 42), "/50/99/Data_AppAct_Screen.asp",
         {{"userNo", "42"}, {"devType", "3"}, {"appVer", "120"}, {"screen", "1"}, {"pause", "2"}, {"ch", "1"}, {"pid", "777"}}},
        // clang-format on
        {"music schedule inside a programme's home page",
         sent<APIAppActionScreenAccess>(1, int(Screen::programHomePanel), 777, int(Screen::musicSchedule), 42),
         "/50/99/Data_AppAct_ScreenAccess.asp",
         {{"userNo", "42"}, {"protoVer", "2"}, {"devType", "3"}, {"screen", "5"}, {"from", "1"}, {"ch", "1"}, {"pid", "777"}}},
        // clang-format off
        {"time-shift: protoVer last", sent<APIAppActionUserTimeMachine>(1, 777, 42), "/50/99/Data_AppAct_UseTimeMachine.asp",
         {{"userNo", "42"}, {"devType", "3"}, {"ch", "1"}, {"pid", "777"}, {"protoVer", "2"}}},
        // clang-format on
        {"record start", sent<APIDataAppActRecordStart>(1, 777, 42), "/50/99/Data_AppAct_RecordStart.asp", channelAction},
        {"song search", sent<APIDataAppActSongSearch>(1, 777, 42), "/50/99/Data_AppAct_SongSearch.asp", channelAction},
        // clang-format off
        {"podcast play end", sent<APIDataAppActPlayEndPodcast>(2, 1800, 9, 11003, 1234, 42),
         "/50/99/Data_AppAct_PlayEnd_Podcast.asp",
         {{"userNo", "42"}, {"protoVer", "2"}, {"devType", "3"}, {"category", "2"}, {"pid", "11003"}, {"itemID", "9"},
          {"startTC", "1234"}, {"endTC", "1800"}}},
        {"heartbeat: userDevID second", sent<APIHeartBeat>(120, 1, 777, 10, 0, 5555, 42), "/50/99/HeartBeat.asp",
         {{"userNo", "42"}, {"userDevID", "5555"}, {"devType", "3"}, {"osVer", "10"}, {"appVer", "120"}, {"listenCH", "1"},
          {"listenPID", "777"}, {"pause", "0"}, {"protoVer", "2"}}},
        // clang-format on
        {"no device identifier", sent<APIIntroLogNoFCMCode>(0), "/50/99/IntroLog_No_FCMCode.asp", introLog},
        {"no user number", sent<APIIntroLogNoUserInfo>(0), "/50/99/IntroLog_No_UserInfo.asp", introLog},
    });
}

TEST_F(StatisticsEndpoints, AReportIsSentWithoutWaitingAndItsErrorsStayInTheLog)
{
    // A reply of the wrong JSON kind would fail the call with an error.
    server.route(QStringLiteral("/50/99/Data_ViewCount_Event.asp"), fakes::FakeReply::json("[]"));
    // send returns at once, which the next line proves by finding no request at the server yet.
    apireport::send<APIAddViewCountEvent>(5);
    EXPECT_TRUE(server.requests().isEmpty()); // nothing was waited for
    // The log entry is the sign that the background work has ended, so the request count below is
    // taken after it.
    ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("unhandled error in background work")); }));
    // The entry carries the endpoint's type name, which is the one clue to which report failed.
    EXPECT_TRUE(log.contains(QStringLiteral("[APIAddViewCountEvent] unhandled error in background work")));
    // Exactly one request: the error must not lead to a second attempt.
    EXPECT_EQ(server.requestsTo(QStringLiteral("/50/99/Data_ViewCount_Event.asp")).size(), 1);

    // A request that fails is logged by the endpoint and goes no further.
    makeUnreachable();
    apireport::send<APIHeartBeat>(120, 1, 777, 10, 0, 5555, 42);
    // The message differs from the one above. This failure is handled within the endpoint, so it
    // does not surface as an unhandled error of the background work.
    ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("[APIHeartBeat] api response error")); }));
}

} // namespace
