/*
 * Turns each event into one request: a method gathers the arguments, adds the member's number
 * where its endpoint takes one, and names the endpoint class as the template argument of
 * apireport::send. No state is kept here, so calls may come in any order. Most callers bring the
 * channel and programme with them; screenAccess looks them up itself.
 */
#include "app/controllers/reports.h"

#include "app/apis/api_add_view_count_event.h"
#include "app/apis/api_add_view_count_faq.h"
#include "app/apis/api_add_view_count_podcast_banner.h"
#include "app/apis/api_add_view_count_podcast_recommend.h"
#include "app/apis/api_add_view_count_tips.h"
#include "app/apis/api_app_action_screen.h"
#include "app/apis/api_app_action_screen_access.h"
#include "app/apis/api_data_app_act_play_end_podcast.h"
#include "app/apis/api_data_app_act_record_start.h"
#include "app/apis/api_data_app_act_song_search.h"
#include "app/apis/api_intro_log_no_fcm_code.h"
#include "app/apis/api_intro_log_no_user_info.h"
#include "app/apis/api_reg_adver_action.h"
#include "app/apis/api_report.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_station.h"
#include "toolkit/app_context.h"

// The header repeats these two numbers so that its users need not include the endpoint. A change
// on one side alone stops the build here instead of sending a wrong screen number.
static_assert(int(Reports::simpleMode) == int(APIAppActionScreenAccess::simpleMode));
static_assert(int(Reports::safeMode) == int(APIAppActionScreenAccess::safeMode));

void Reports::screenAccess(const toolkit::AppContext &context, int screen, int from)
{
    const int channel = context.get<StationManager>().currentChannelIndex();
    // The programme is looked up with the channel just read, so the two sent numbers belong
    // together.
    const int pid = context.get<OnairProgramProvider>().onairProgramOn(channel).pid;
    apireport::send<APIAppActionScreenAccess>(channel, from, pid, screen, AuthManager::userNo());
}

void Reports::screenAccessOn(int channel, int pid, int screen)
{
    // ownScreen stands where screenAccess sends its from value.
    apireport::send<APIAppActionScreenAccess>(channel, int(APIAppActionScreenAccess::ownScreen), pid, screen,
                                              AuthManager::userNo());
}

void Reports::appScreen(int appVer, int channel, int pause, int pid, int screen)
{
    apireport::send<APIAppActionScreen>(appVer, channel, pause, pid, screen, AuthManager::userNo());
}

void Reports::viewCount(Viewed what, qint64 itemID)
{
    // There is no default: a new Viewed value without a case of its own would send nothing.
    switch (what) {
    case Viewed::event: apireport::send<APIAddViewCountEvent>(itemID); break;
    case Viewed::faq: apireport::send<APIAddViewCountFAQ>(itemID); break;
    case Viewed::tips: apireport::send<APIAddViewCountTips>(itemID); break;
    case Viewed::podcastRecommend: apireport::send<APIAddViewCountPodcastRecommend>(itemID); break;
    }
}

void Reports::podcastBannerView(const QVariant &itemID)
{
    apireport::send<APIAddViewCountPodcastBanner>(itemID);
}

void Reports::adverAction(AdverAction action, qint64 adverID)
{
    // A scoped enum does not convert by itself; the cast sends 0 for a view and 1 for a click.
    apireport::send<APIRegAdverAction>(int(action), adverID, AuthManager::userNo());
}

void Reports::songSearchChosen(int channel, int pid)
{
    apireport::send<APIDataAppActSongSearch>(channel, pid, AuthManager::userNo());
}

void Reports::recordStart(int channel, int pid, int userNo)
{
    // The number comes from the caller, because AuthManager would give whoever is signed in at
    // this moment.
    apireport::send<APIDataAppActRecordStart>(channel, pid, userNo);
}

void Reports::podcastPlayEnd(int category, int playbackTime, qint64 itemID, int progID, int savedTime)
{
    apireport::send<APIDataAppActPlayEndPodcast>(category, playbackTime, itemID, progID, savedTime, AuthManager::userNo());
}

void Reports::introWithoutFcmCode()
{
    apireport::send<APIIntroLogNoFCMCode>(AuthManager::userNo());
}

void Reports::introWithoutUserInfo()
{
    apireport::send<APIIntroLogNoUserInfo>(AuthManager::userNo());
}
