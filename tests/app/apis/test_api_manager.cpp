/*
 * Pins the table of service addresses to a hand-written list, so that a changed, added, removed or
 * reordered entry fails a test. The expected rows name a server by a short key, which originText
 * turns into the origin used by the test config, and the joined text is compared with what
 * APIManager builds from the same row. Further checks call some getters directly, change a single
 * origin to see which addresses follow, and make sure that a query set on one returned address
 * does not leak into the next. No request is sent; only address text is compared.
 */
#include "app/apis/api_base.h"
#include "app/apis/manager_api.h"
#include "tests/support/test_config.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// One expected row. The members are plain C strings pointing at literals, so the rows own nothing
// and stay valid for the whole run.
struct Expected
{
    // Name of the APIManager function as the table spells it, compared letter for letter and also
    // used to label failures.
    const char *getter;
    // Key understood by originText, not a host name: "appData", "statistics", "advertising" or
    // "memberService".
    const char *server;
    // Starts with a slash, because it is appended directly to an origin that has none at its end.
    const char *path;
};

// The addresses as the servers publish them, in order of server and path.
const Expected kAddresses[] = {
    {"mainAppInfoUrl", "appData", "/50/01/AppInfo_Check.asp"},
    {"getInfoChat", "appData", "/50/01/GetInfo_Chat.asp"},
    {"getInfoProgramDateUrl", "appData", "/50/01/GetInfo_Program_Date.asp"},
    {"getInfoProgInfoItem", "appData", "/50/01/GetInfo_Program_Item.asp"},
    {"getInfoUpdateExeUrl", "appData", "/50/01/GetInfo_Update_Exe.asp"},
    {"infoCacheChatUrl", "appData", "/50/01/InfoCache_Chat.asp"},
    {"infoCacheNewUrl", "appData", "/50/01/InfoCache_New.asp"},
    {"infoCacheOnAirSongUrl", "appData", "/50/01/InfoCache_OnAirSong.asp"},
    {"infoCachePodcastBannerUrl", "appData", "/50/01/InfoCache_Podcast_Banner.asp"},
    {"infoCachePodcastRecommendUrl", "appData", "/50/01/InfoCache_Podcast_Recommend.asp"},
    {"infoCachePollUrl", "appData", "/50/01/InfoCache_Poll.asp"},
    {"infoCacheProgNowUrl", "appData", "/50/01/InfoCache_ProgNow.asp"},
    {"infoCacheProgramUrl", "appData", "/50/01/InfoCache_Program.asp"},
    {"infoCacheVisibleRadioUrl", "appData", "/50/01/InfoCache_VisibleRadio.asp"},
    {"getInfoMySongListUrl", "appData", "/50/02/GetInfo_MySong_List.asp"},
    {"getInfoSongListUrl", "appData", "/50/02/GetInfo_Song_List.asp"},
    {"setModifyMySongLikeUrl", "appData", "/50/02/ModifyInfo_Song_Like.asp"},
    {"setInfoSongFeelUrl", "appData", "/50/02/SetInfo_Song_Feel.asp"},
    {"delPodcastItemReplyUrl", "appData", "/50/03/Del_Podcast_Item_Reply.asp"},
    {"delPodcastProgReplyUrl", "appData", "/50/03/Del_Podcast_Prog_Reply.asp"},
    {"getInfoPodcastEpisodeItemUrl", "appData", "/50/03/GetInfo_Podcast_Item.asp"},
    {"getInfoPodcastItemReplyUrl", "appData", "/50/03/GetInfo_Podcast_Item_Reply.asp"},
    {"getInfoPodcastLikeListUrl", "appData", "/50/03/GetInfo_Podcast_LikeList.asp"},
    {"getInfoPodcastListUrl", "appData", "/50/03/GetInfo_Podcast_List.asp"},
    {"getInfoPodcastProgReplyUrl", "appData", "/50/03/GetInfo_Podcast_Prog_Reply.asp"},
    {"getInfoPodcastProgramUrl", "appData", "/50/03/GetInfo_Podcast_Program.asp"},
    {"getInfoPodcastProgramTop5Url", "appData", "/50/03/GetInfo_Podcast_Program_Top5.asp"},
    {"setModifyInfoPodcastItemLikeUrl", "appData", "/50/03/ModifyInfo_Podcast_Item_Like.asp"},
    {"setInfoPodcastItemFeelUrl", "appData", "/50/03/SetInfo_Podcast_Item_Feel.asp"},
    {"writePodcastItemReplyUrl", "appData", "/50/03/Write_Podcast_Item_Reply.asp"},
    {"writePodcastProgReplyUrl", "appData", "/50/03/Write_Podcast_Prog_Reply.asp"},
    {"checkMeBlockedUrl", "appData", "/50/04/Check_Me_Blocked.asp"},
    {"infoCachePollCountUrl", "appData", "/50/04/InfoCache_Poll_Count.asp"},
    {"setInfoPollClickUrl", "appData", "/50/04/SetInfo_Poll_Click.asp"},
    {"writeAppealUrl", "appData", "/50/04/Write_Appeal.asp"},
    {"writeChatUrl", "appData", "/50/04/Write_Chat.asp"},
    {"writeNotifyUrl", "appData", "/50/04/Write_Notify.asp"},
    {"getInfoAttendMyCntUrl", "appData", "/50/05/GetInfo_Attend_My_Cnt.asp"},
    {"getInfoAttendProgAllUrl", "appData", "/50/05/GetInfo_Attend_Prog_All.asp"},
    {"getInfoAttendTop100Url", "appData", "/50/05/GetInfo_Attend_Top100.asp"},
    {"getInfoSubscribePodcastUrl", "appData", "/50/05/GetInfo_Subscribe_Podcast.asp"},
    {"getInfoSubscribeProgUrl", "appData", "/50/05/GetInfo_Subscribe_Prog.asp"},
    {"setInfoAttendUrl", "appData", "/50/05/SetInfo_Attend.asp"},
    {"setInfoSubscribePodcastUrl", "appData", "/50/05/SetInfo_Subscribe_Podcast.asp"},
    {"setInfoSubscribeProgUrl", "appData", "/50/05/SetInfo_Subscribe_Prog.asp"},
    {"delFromDJPhotoReplyUrl", "appData", "/50/06/Del_FromDJ_Photo_Reply.asp"},
    {"getInfoFromDJNoticeListUrl", "appData", "/50/06/GetInfo_FromDJ_Notice_List.asp"},
    {"getInfoFromDJPhotoListUrl", "appData", "/50/06/GetInfo_FromDJ_Photo_List.asp"},
    {"getInfoFromDJPhotoReplyUrl", "appData", "/50/06/GetInfo_FromDJ_Photo_Reply.asp"},
    {"getInfoFromDJPollListUrl", "appData", "/50/06/GetInfo_FromDJ_Poll_List.asp"},
    {"writeFromDJPhotoReplyUrl", "appData", "/50/06/Write_FromDJ_Photo_Reply.asp"},
    {"delToDJItemUrl", "appData", "/50/07/Del_ToDJ_Item.asp"},
    {"delToDJReplyUrl", "appData", "/50/07/Del_ToDJ_Reply.asp"},
    {"getInfoToDJListWithPageByTextTypeUrl", "appData", "/50/07/GetInfo_ToDJ_List_Page_ByTextType.asp"},
    {"getInfoToDJReplyUrl", "appData", "/50/07/GetInfo_ToDJ_Reply.asp"},
    {"writeToDJItemUrl", "appData", "/50/07/Write_ToDJ_Item.asp"},
    {"writeToDJReplyUrl", "appData", "/50/07/Write_ToDJ_Reply.asp"},
    {"delMyHideUserUrl", "appData", "/50/08/DelInfo_HideUser.asp"},
    {"getInfoMyHideUserUrl", "appData", "/50/08/GetInfo_HideUser.asp"},
    {"getInfoMyReplyUrl", "appData", "/50/08/GetInfo_MyReply.asp"},
    {"getInfoMyTextUrl", "appData", "/50/08/GetInfo_MyText.asp"},
    {"setInfoMyHideUserUrl", "appData", "/50/08/SetInfo_HideUser.asp"},
    {"delVAVEventReplyUrl", "appData", "/50/09/Del_VAVEvent_Reply.asp"},
    {"getInfoVAVEventUrl", "appData", "/50/09/GetInfo_VAVEvent.asp"},
    {"getInfoVAVEventReplyUrl", "appData", "/50/09/GetInfo_VAVEvent_Reply.asp"},
    {"writeVAVEventReplyUrl", "appData", "/50/09/Write_VAVEvent_Reply.asp"},
    {"appActionPodcastPlayEnd", "statistics", "/50/99/Data_AppAct_PlayEnd_Podcast.asp"},
    {"appActionRecordStart", "statistics", "/50/99/Data_AppAct_RecordStart.asp"},
    {"appActionScreenUrl", "statistics", "/50/99/Data_AppAct_Screen.asp"},
    {"appActionScreenAccess", "statistics", "/50/99/Data_AppAct_ScreenAccess.asp"},
    {"appActionSongSearch", "statistics", "/50/99/Data_AppAct_SongSearch.asp"},
    {"appActionUserTimeMachine", "statistics", "/50/99/Data_AppAct_UseTimeMachine.asp"},
    {"appActionEventViewCount", "statistics", "/50/99/Data_ViewCount_Event.asp"},
    {"appActionFAQViewCount", "statistics", "/50/99/Data_ViewCount_FAQ.asp"},
    {"appActionPodcastBannerViewCount", "statistics", "/50/99/Data_ViewCount_Podcast_Banner.asp"},
    {"appActionPodcastRecommendViewCount", "statistics", "/50/99/Data_ViewCount_Podcast_Recommend.asp"},
    {"appActionTipsViewCount", "statistics", "/50/99/Data_ViewCount_Tips.asp"},
    {"getSongIDFromSearchEngineUrl", "statistics", "/50/99/GetSongIDFromSearchEngine.asp"},
    {"getTokensByAutoCompleteSongUrl", "statistics", "/50/99/GetTokensByAutoComplete_Song.asp"},
    {"appActionheartBeatUrl", "statistics", "/50/99/HeartBeat.asp"},
    {"logIntroNoFCMCode", "statistics", "/50/99/IntroLog_No_FCMCode.asp"},
    {"logIntroNoUserInfo", "statistics", "/50/99/IntroLog_No_UserInfo.asp"},
    {"infoCacheAdverBannerUrl", "advertising", "/InfoCache_Adver_Banner.asp"},
    {"infoCacheAdverIntroImageUrl", "advertising", "/InfoCache_Adver_Intro_Image.asp"},
    {"infoCacheAdverIntroVideoUrl", "advertising", "/InfoCache_Adver_Intro_Video.asp"},
    {"infoCacheAdverMainAudioUrl", "advertising", "/InfoCache_Adver_Main_Audio.asp"},
    {"infoCacheAdverTermSubBannerUrl", "advertising", "/InfoCache_Adver_Term_SubBanner.asp"},
    {"appActionAdver", "advertising", "/Reg_AdverAction.asp"},
    {"delCSQuestionUrl", "memberService", "/mobile/cs/Del_CS.asp"},
    {"getInfoCSMyQuestionUrl", "memberService", "/mobile/cs/GetInfo_CS.asp"},
    {"getInfoCSFAQUrl", "memberService", "/mobile/cs/GetInfo_CS_Faq.asp"},
    {"getInfoCSTipsUrl", "memberService", "/mobile/cs/GetInfo_CS_Tips.asp"},
    {"writeCSQuestionUrl", "memberService", "/mobile/cs/SetInfo_CS.asp"},
};

// Turns a row's server key into the origin the test config gives that server. The origins are
// spelled out here instead of being read from the config, so a wrong origin in the config or in
// the lookup shows up as a mismatch.
QString originText(const char *server)
{
    const QString name = QLatin1String(server);
    if (name == QLatin1String("appData"))
        return QStringLiteral("http://appdata.test");
    if (name == QLatin1String("statistics"))
        return QStringLiteral("http://statistics.test");
    if (name == QLatin1String("advertising"))
        return QStringLiteral("http://advertising.test");
    return QStringLiteral("https://member.test");
}

// Walks the real table and the expected list side by side by position. Order therefore matters: a
// new address must stand at the same index in both, and the count checked after the loop must grow
// with it.
TEST(APIManager, EveryGetterGivesItsServersOriginAndPath)
{
    // Must be alive while addresses are built, since the expected origins are those of the default
    // test config.
    testing_support::ScopedConfig config;
    const auto &table = APIManager::table();
    // Stops the test on a mismatch instead of merely noting it, because the loop runs to the
    // table's length and would read past the end of kAddresses if the table were longer. The cast
    // makes both sides signed.
    ASSERT_EQ(table.size(), static_cast<qsizetype>(std::size(kAddresses)));
    std::set<std::string> getters;
    for (qsizetype i = 0; i < table.size(); ++i) {
        const Expected &expected = kAddresses[i];
        // Names the getter in any failure below, as an index alone would be hard to trace back to
        // a row.
        SCOPED_TRACE(expected.getter);
        // Compares the characters; a plain EXPECT_EQ on two C strings would compare pointers.
        EXPECT_STREQ(table[i].getter, expected.getter);
        EXPECT_EQ(APIManager::address(table[i].server, table[i].path).toString(),
                  originText(expected.server) + QLatin1String(expected.path));
        // The set swallows repeats, so a name listed twice leaves it smaller than the number of
        // rows.
        getters.insert(expected.getter);
    }
    // Shows that the names are distinct as well as how many there are: 93 rows with one name
    // repeated would give 92.
    EXPECT_EQ(getters.size(), 93u);
    // The loop checks table rows, not the functions named in them. These four calls go through
    // real getters, one for each server.
    EXPECT_EQ(APIManager::mainAppInfoUrl().toString(), QStringLiteral("http://appdata.test/50/01/AppInfo_Check.asp"));
    EXPECT_EQ(APIManager::appActionheartBeatUrl().toString(), QStringLiteral("http://statistics.test/50/99/HeartBeat.asp"));
    EXPECT_EQ(APIManager::appActionAdver().toString(), QStringLiteral("http://advertising.test/Reg_AdverAction.asp"));
    EXPECT_EQ(APIManager::writeCSQuestionUrl().toString(), QStringLiteral("https://member.test/mobile/cs/SetInfo_CS.asp"));
}

// Moves one server to another origin and checks that its addresses follow while those of another
// server stay put.
TEST(APIManager, AddressesFollowTheirServersSettingOnly)
{
    // Starts from a full copy of the test settings, so the statistics origin is the only
    // difference.
    platform::AppConfig changed = testing_support::testConfig();
    changed.statisticsOrigin = QUrl(QStringLiteral("http://127.0.0.1:8123"));
    // Built from the settings after the change above, and in force until the end of the test.
    testing_support::ScopedConfig config(changed);
    // The new origin replaces scheme, host and port together; the path after it stays the same.
    EXPECT_EQ(APIManager::appActionheartBeatUrl().toString(), QStringLiteral("http://127.0.0.1:8123/50/99/HeartBeat.asp"));
    // An appData address keeps its origin, which shows that the servers do not share one setting.
    EXPECT_EQ(APIManager::mainAppInfoUrl().toString(), QStringLiteral("http://appdata.test/50/01/AppInfo_Check.asp"));

    // Each call gives its own URI: setting a query on one leaves the next untouched.
    QUrl first = APIManager::infoCacheChatUrl();
    // Gives this copy a query for channel 1, the way a caller would before sending a request.
    first.setQuery(APIBase::getQueryString({{QStringLiteral("ch"), QStringLiteral("1")}}));
    // A query left over here would put one caller's parameters into another caller's request.
    EXPECT_FALSE(APIManager::infoCacheChatUrl().hasQuery());
}

} // namespace
