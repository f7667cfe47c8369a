/*
 * Holds the endpoint list from which most of APIManager is generated. A row is written once, and
 * the preprocessor repeats it in the form given by the macro passed as X: the class expands the
 * list into getter declarations, the implementation into getter bodies and the entries of table().
 * A call to a getter goes to address, which asks origin for the server's configured base and joins
 * the row's path to it. To add an endpoint, add one row; its declaration, definition and table
 * entry follow from it.
 */
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The addresses of every server operation of the application: one getter per endpoint,
// each a new URI on every call, built from the configured origin of its server.
//
// X(getter, server, path): the list is kept in order of server and path.
#define DOD_API_ADDRESSES(X)                                                                                                               \
    X(mainAppInfoUrl, appData, "/50/01/AppInfo_Check.asp")                                           /* APIAppInfo */                      \
    X(getInfoChat, appData, "/50/01/GetInfo_Chat.asp")                                               /* APIGetInfoChat */                  \
    X(getInfoProgramDateUrl, appData, "/50/01/GetInfo_Program_Date.asp")                             /* APIGetInfoProgramDate */           \
    X(getInfoProgInfoItem, appData, "/50/01/GetInfo_Program_Item.asp")                               /* APIGetInfoProgramItem */           \
    X(getInfoUpdateExeUrl, appData, "/50/01/GetInfo_Update_Exe.asp")                                 /* APIGetInfoUpdateExe */             \
    X(infoCacheChatUrl, appData, "/50/01/InfoCache_Chat.asp")                                        /* APIInfoCacheChat */                \
    X(infoCacheNewUrl, appData, "/50/01/InfoCache_New.asp")                                          /* APIInfoCacheNew */                 \
    X(infoCacheOnAirSongUrl, appData, "/50/01/InfoCache_OnAirSong.asp")                              /* APIInfoCacheOnAirSong */           \
    X(infoCachePodcastBannerUrl, appData, "/50/01/InfoCache_Podcast_Banner.asp")                     /* APIInfoCachePodcastBanner */       \
    X(infoCachePodcastRecommendUrl, appData, "/50/01/InfoCache_Podcast_Recommend.asp")               /* APIInfoCachePodcastRecommend */    \
    X(infoCachePollUrl, appData, "/50/01/InfoCache_Poll.asp")                                        /* APIInfoCachePoll */                \
    X(infoCacheProgNowUrl, appData, "/50/01/InfoCache_ProgNow.asp")                                  /* APIInfoCacheProgNow */             \
    X(infoCacheProgramUrl, appData, "/50/01/InfoCache_Program.asp")                                  /* APIInfoCacheProgram */             \
    X(infoCacheVisibleRadioUrl, appData, "/50/01/InfoCache_VisibleRadio.asp")                        /* APIInfoCacheVisibleRadio */        \
    X(getInfoMySongListUrl, appData, "/50/02/GetInfo_MySong_List.asp")                               /* APIGetInfoMySongList */            \
    X(getInfoSongListUrl, appData, "/50/02/GetInfo_Song_List.asp")                                   /* APIGetInfoSongList */              \
    X(setModifyMySongLikeUrl, appData, "/50/02/ModifyInfo_Song_Like.asp")                            /* APISetModifySongLike */            \
    X(setInfoSongFeelUrl, appData, "/50/02/SetInfo_Song_Feel.asp")                                   /* APISetInfoSongFeel */              \
    X(delPodcastItemReplyUrl, appData, "/50/03/Del_Podcast_Item_Reply.asp")                          /* APIDelPodcastItemReply */          \
    X(delPodcastProgReplyUrl, appData, "/50/03/Del_Podcast_Prog_Reply.asp")                          /* APIDelPodcastProgReply */          \
    X(getInfoPodcastEpisodeItemUrl, appData, "/50/03/GetInfo_Podcast_Item.asp")                      /* APIGetInfoPodcastEpisodeItem */    \
    X(getInfoPodcastItemReplyUrl, appData, "/50/03/GetInfo_Podcast_Item_Reply.asp")                  /* APIGetInfoPodcastItemReply */      \
    X(getInfoPodcastLikeListUrl, appData, "/50/03/GetInfo_Podcast_LikeList.asp")                     /* APIGetInfoMyPodcastList */         \
    X(getInfoPodcastListUrl, appData, "/50/03/GetInfo_Podcast_List.asp")                             /* APIGetInfoPodcastList */           \
    X(getInfoPodcastProgReplyUrl, appData, "/50/03/GetInfo_Podcast_Prog_Reply.asp")                  /* APIGetInfoPodcastProgReply */      \
    X(getInfoPodcastProgramUrl, appData, "/50/03/GetInfo_Podcast_Program.asp")                       /* APIGetInfoPodcastProgram */        \
    X(getInfoPodcastProgramTop5Url, appData, "/50/03/GetInfo_Podcast_Program_Top5.asp")              /* APIGetInfoPodcastProgramTop5 */    \
    X(setModifyInfoPodcastItemLikeUrl, appData, "/50/03/ModifyInfo_Podcast_Item_Like.asp")           /* APISetModifyInfoPodcastItemLike */ \
    X(setInfoPodcastItemFeelUrl, appData, "/50/03/SetInfo_Podcast_Item_Feel.asp")                    /* APISetInfoPodcastItemFeel */       \
    X(writePodcastItemReplyUrl, appData, "/50/03/Write_Podcast_Item_Reply.asp")                      /* APIWritePodcastItemReply */        \
    X(writePodcastProgReplyUrl, appData, "/50/03/Write_Podcast_Prog_Reply.asp")                      /* APIWritePodcastProgReply */        \
    X(checkMeBlockedUrl, appData, "/50/04/Check_Me_Blocked.asp")                                     /* APICheckMeBlocked */               \
    X(infoCachePollCountUrl, appData, "/50/04/InfoCache_Poll_Count.asp")                             /* APIInfoCachePollCount */           \
    X(setInfoPollClickUrl, appData, "/50/04/SetInfo_Poll_Click.asp")                                 /* APISetInfoPollClick */             \
    X(writeAppealUrl, appData, "/50/04/Write_Appeal.asp")                                            /* APIWriteAppeal */                  \
    X(writeChatUrl, appData, "/50/04/Write_Chat.asp")                                                /* APIWriteChat */                    \
    X(writeNotifyUrl, appData, "/50/04/Write_Notify.asp")                                            /* APIWriteNotify */                  \
    X(getInfoAttendMyCntUrl, appData, "/50/05/GetInfo_Attend_My_Cnt.asp")                            /* APIGetInfoAttendMyCnt */           \
    X(getInfoAttendProgAllUrl, appData, "/50/05/GetInfo_Attend_Prog_All.asp")                        /* APIGetInfoAttendProgAll */         \
    X(getInfoAttendTop100Url, appData, "/50/05/GetInfo_Attend_Top100.asp")                           /* APIGetInfoAttendTop100 */          \
    X(getInfoSubscribePodcastUrl, appData, "/50/05/GetInfo_Subscribe_Podcast.asp")                   /* APIGetInfoSubscribePodcast */      \
    X(getInfoSubscribeProgUrl, appData, "/50/05/GetInfo_Subscribe_Prog.asp")                         /* APIGetInfoSubscribeProg */         \
    X(setInfoAttendUrl, appData, "/50/05/SetInfo_Attend.asp")                                        /* APISetInfoAttend */                \
    X(setInfoSubscribePodcastUrl, appData, "/50/05/SetInfo_Subscribe_Podcast.asp")                   /* APISetInfoSubscribePodcast */      \
    X(setInfoSubscribeProgUrl, appData, "/50/05/SetInfo_Subscribe_Prog.asp")                         /* APISetInfoSubscribeProg */         \
    X(delFromDJPhotoReplyUrl, appData, "/50/06/Del_FromDJ_Photo_Reply.asp")                          /* APIDelFromDJPhotoReply */          \
    X(getInfoFromDJNoticeListUrl, appData, "/50/06/GetInfo_FromDJ_Notice_List.asp")                  /* APIGetInfoFromDJNoticeList */      \
    X(getInfoFromDJPhotoListUrl, appData, "/50/06/GetInfo_FromDJ_Photo_List.asp")                    /* APIGetInfoFromDJPhotoList */       \
    X(getInfoFromDJPhotoReplyUrl, appData, "/50/06/GetInfo_FromDJ_Photo_Reply.asp")                  /* APIGetInfoFromDJPhotoReply */      \
    X(getInfoFromDJPollListUrl, appData, "/50/06/GetInfo_FromDJ_Poll_List.asp")                      /* APIGetInfoFromDJPollList */        \
    X(writeFromDJPhotoReplyUrl, appData, "/50/06/Write_FromDJ_Photo_Reply.asp")                      /* APIWriteFromDJPhotoReply */        \
    X(delToDJItemUrl, appData, "/50/07/Del_ToDJ_Item.asp")                                           /* APIDelToDJItem */                  \
    X(delToDJReplyUrl, appData, "/50/07/Del_ToDJ_Reply.asp")                                         /* APIDelToDJReply */                 \
    X(getInfoToDJListWithPageByTextTypeUrl, appData, "/50/07/GetInfo_ToDJ_List_Page_ByTextType.asp") /* APIGetInfoToDJList */              \
    X(getInfoToDJReplyUrl, appData, "/50/07/GetInfo_ToDJ_Reply.asp")                                 /* APIGetInfoToDJReply */             \
    X(writeToDJItemUrl, appData, "/50/07/Write_ToDJ_Item.asp")                                       /* APIWriteToDJItem */                \
    X(writeToDJReplyUrl, appData, "/50/07/Write_ToDJ_Reply.asp")                                     /* APIWriteToDJReply */               \
    X(delMyHideUserUrl, appData, "/50/08/DelInfo_HideUser.asp")                                      /* APIDelMyHideUser */                \
    X(getInfoMyHideUserUrl, appData, "/50/08/GetInfo_HideUser.asp")                                  /* APIGetInfoMyHideUser */            \
    X(getInfoMyReplyUrl, appData, "/50/08/GetInfo_MyReply.asp")                                      /* APIGetInfoMyReply */               \
    X(getInfoMyTextUrl, appData, "/50/08/GetInfo_MyText.asp")                                        /* APIGetInfoMyText */                \
    X(setInfoMyHideUserUrl, appData, "/50/08/SetInfo_HideUser.asp")                                  /* APISetMyHideUser */                \
    X(delVAVEventReplyUrl, appData, "/50/09/Del_VAVEvent_Reply.asp")                                 /* APIDelVAVEventReply */             \
    X(getInfoVAVEventUrl, appData, "/50/09/GetInfo_VAVEvent.asp")                                    /* APIGetInfoVAVEventList */          \
    X(getInfoVAVEventReplyUrl, appData, "/50/09/GetInfo_VAVEvent_Reply.asp")                         /* APIGetInfoVAVEventReplyList */     \
    X(writeVAVEventReplyUrl, appData, "/50/09/Write_VAVEvent_Reply.asp")                             /* APIWriteVavEventReply */           \
    X(appActionPodcastPlayEnd, statistics, "/50/99/Data_AppAct_PlayEnd_Podcast.asp")                 /* APIDataAppActPlayEndPodcast */     \
    X(appActionRecordStart, statistics, "/50/99/Data_AppAct_RecordStart.asp")                        /* APIDataAppActRecordStart */        \
    X(appActionScreenUrl, statistics, "/50/99/Data_AppAct_Screen.asp")                               /* APIAppActionScreen */              \
    X(appActionScreenAccess, statistics, "/50/99/Data_AppAct_ScreenAccess.asp")                      /* APIAppActionScreenAccess */        \
    X(appActionSongSearch, statistics, "/50/99/Data_AppAct_SongSearch.asp")                          /* APIDataAppActSongSearch */         \
    X(appActionUserTimeMachine, statistics, "/50/99/Data_AppAct_UseTimeMachine.asp")                 /* APIAppActionUserTimeMachine */     \
    X(appActionEventViewCount, statistics, "/50/99/Data_ViewCount_Event.asp")                        /* APIAddViewCountEvent */            \
    X(appActionFAQViewCount, statistics, "/50/99/Data_ViewCount_FAQ.asp")                            /* APIAddViewCountFAQ */              \
    X(appActionPodcastBannerViewCount, statistics, "/50/99/Data_ViewCount_Podcast_Banner.asp")       /* APIAddViewCountPodcastBanner */    \
    X(appActionPodcastRecommendViewCount, statistics, "/50/99/Data_ViewCount_Podcast_Recommend.asp") /* APIAddViewCountPodcastRecommend */ \
    X(appActionTipsViewCount, statistics, "/50/99/Data_ViewCount_Tips.asp")                          /* APIAddViewCountTips */             \
    X(getSongIDFromSearchEngineUrl, statistics, "/50/99/GetSongIDFromSearchEngine.asp")              /* APIGetSongIDFromSearchEngine */    \
    X(getTokensByAutoCompleteSongUrl, statistics, "/50/99/GetTokensByAutoComplete_Song.asp")         /* APIGetTokensByAutoCompleteSong */  \
    X(appActionheartBeatUrl, statistics, "/50/99/HeartBeat.asp")                                     /* APIHeartBeat */                    \
    X(logIntroNoFCMCode, statistics, "/50/99/IntroLog_No_FCMCode.asp")                               /* APIIntroLogNoFCMCode */            \
    X(logIntroNoUserInfo, statistics, "/50/99/IntroLog_No_UserInfo.asp")                             /* APIIntroLogNoUserInfo */           \
    X(infoCacheAdverBannerUrl, advertising, "/InfoCache_Adver_Banner.asp")                           /* APIInfoCacheAdverBanner */         \
    X(infoCacheAdverIntroImageUrl, advertising, "/InfoCache_Adver_Intro_Image.asp")                  /* APIInfoCacheAdverIntroImage */     \
    X(infoCacheAdverIntroVideoUrl, advertising, "/InfoCache_Adver_Intro_Video.asp")                  /* APIInfoCacheAdverIntroVideo */     \
    X(infoCacheAdverMainAudioUrl, advertising, "/InfoCache_Adver_Main_Audio.asp")                    /* APIInfoCacheAdverMainAudio */      \
    X(infoCacheAdverTermSubBannerUrl, advertising, "/InfoCache_Adver_Term_SubBanner.asp")            /* APIInfoCacheAdverTermSubBanner */  \
    X(appActionAdver, advertising, "/Reg_AdverAction.asp")                                           /* APIRegAdverAction */               \
    X(delCSQuestionUrl, memberService, "/mobile/cs/Del_CS.asp")                                      /* APIDelCSQuestion */                \
    X(getInfoCSMyQuestionUrl, memberService, "/mobile/cs/GetInfo_CS.asp")                            /* APIGetInfoCSMyQuestion */          \
    X(getInfoCSFAQUrl, memberService, "/mobile/cs/GetInfo_CS_Faq.asp")                               /* APIGetInfoCSFAQ */                 \
    X(getInfoCSTipsUrl, memberService, "/mobile/cs/GetInfo_CS_Tips.asp")                             /* APIGetCSTipsList */                \
    X(writeCSQuestionUrl, memberService, "/mobile/cs/SetInfo_CS.asp")                                /* APIWriteCSQuestion */

// Keeps no state of its own apart from the list inside table(). As an example, writeChatUrl()
// calls address with Server::appData and "/50/04/Write_Chat.asp"; origin reads appDataOrigin from
// the platform configuration, and the two are joined. The configuration is read again on every
// getter call, so a URL that a caller has stored does not follow a later change of origin, while a
// new call uses whatever the configuration then holds.
class APIManager
{
public:
    // The functions are static and are called through the class name; an object would carry
    // nothing, so creating one is a compile error.
    APIManager() = delete;

    // The second column of the list must be spelled exactly like one of these names, because the
    // expansions put it after Server:: as it stands: a row with statistics becomes
    // Server::statistics, and an unknown name does not compile. A new enumerator also needs a case
    // in origin that picks its configured address; without one, origin falls through to an empty
    // URL and the getters of that server have no host to work with.
    enum class Server {
        // The paths of this server begin with /50/ and a two-digit folder from 01 to 09.
        appData,
        // The paths of this server share the folder /50/99/, so the prefix alone tells them from
        // the appData rows.
        statistics,
        // The paths of this server have no folder in front of the file name; appActionAdver, for
        // one, is "/Reg_AdverAction.asp".
        advertising,
        // The paths of this server share the folder /mobile/cs/.
        memberService
    };

    // One row of the list as data, for code that walks the endpoints instead of calling a getter
    // by name. table() fills it by position, as getter, server, path, so the field order matters:
    // getter and path have the same type, and swapping them here would still compile while
    // exchanging their values. Change the fields and the DOD_API_ENTRY macro together.
    struct Entry
    {
        // The getter's name as text, made by the # operator from the first column: the row for
        // writeChatUrl gives "writeChatUrl". It points to a string literal, so it lasts as long as
        // the program and must not be freed. Renaming a getter changes this text too, which
        // matters to code that compares it.
        const char *getter;
        Server server;
        // The path without its origin, also a string literal, starting with a slash in each row.
        // address reads it as Latin-1, so a UTF-8 literal with characters beyond ASCII would come
        // out garbled; the present rows are plain ASCII.
        const char *path;
    };

    // The configured origin of a server (scheme, host and, on loopback, a port).
    static QUrl origin(Server server);
    // The common end of the getters: makes a QString of path and lets platform::AppConfig::join
    // combine it with the server's origin. Called with the server and path of an Entry, it gives
    // the same address as that entry's getter. path must be null-terminated; its characters are
    // copied, so the buffer is needed only for the length of the call.
    static QUrl address(Server server, const char *path);
    // The entries in the order of the list. Later calls return the same object, so the caller may
    // keep the reference while the program runs, until static objects are destroyed at exit. The
    // entries hold the server and the path, not a finished URL, so a change of configuration after
    // the first call does not make them stale.
    static const QList<Entry> &table();

// Uses the getter column alone; server and path are accepted because each row passes three
// arguments. The semicolon has to come from this macro, since the rows have no separator between
// them.
#define DOD_DECLARE_API_GETTER(getter, server, path) static QUrl getter();
    // Gives one declaration per row, such as static QUrl writeChatUrl();. The names share the
    // class scope, so two rows with the same getter name do not compile. The bodies come from the
    // same list, so a row cannot be declared and left undefined. When editing the list, keep the
    // trailing backslash on each row but the last, and write notes as block comments: lines are
    // spliced before comments are removed, so a // comment would swallow the rows after it.
    DOD_API_ADDRESSES(DOD_DECLARE_API_GETTER)
#undef DOD_DECLARE_API_GETTER
};
