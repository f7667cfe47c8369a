/*
 * Checks the endpoints behind the boards: texts to a DJ, notices, photos and polls from the DJ,
 * and the replies to texts, photos, podcast programmes and episodes. One table pairs each call
 * with the path and query it must produce, and its lambda checks the returned model; reads get a
 * canned reply per path, while writes and deletes fall through to a common success answer. The
 * other tests cover answers that are empty or of the wrong type and a server that cannot be
 * reached, where the endpoints differ: some return an empty result, others throw.
 */
#include "app/apis/api_del_from_dj_photo_reply.h"
#include "app/apis/api_del_podcast_item_reply.h"
#include "app/apis/api_del_podcast_prog_reply.h"
#include "app/apis/api_del_to_dj_item.h"
#include "app/apis/api_del_to_dj_reply.h"
#include "app/apis/api_get_info_from_dj_notice_list.h"
#include "app/apis/api_get_info_from_dj_photo_list.h"
#include "app/apis/api_get_info_from_dj_photo_reply.h"
#include "app/apis/api_get_info_from_dj_poll_list.h"
#include "app/apis/api_get_info_podcast_item_reply.h"
#include "app/apis/api_get_info_podcast_prog_reply.h"
#include "app/apis/api_get_info_to_dj_list.h"
#include "app/apis/api_get_info_to_dj_reply.h"
#include "app/apis/api_write_from_dj_photo_reply.h"
#include "app/apis/api_write_podcast_item_reply.h"
#include "app/apis/api_write_podcast_prog_reply.h"
#include "app/apis/api_write_to_dj_item.h"
#include "app/apis/api_write_to_dj_reply.h"
#include "tests/app/apis/endpoint_test.h"

using testing_support::runTask;

namespace {

// The read paths serve twice, as the route of a canned reply and as the path expected in the
// table, so the two cannot drift apart.
const QString kToDJList = QStringLiteral("/50/07/GetInfo_ToDJ_List_Page_ByTextType.asp");
const QString kWriteToDJ = QStringLiteral("/50/07/Write_ToDJ_Item.asp");
const QString kDelToDJ = QStringLiteral("/50/07/Del_ToDJ_Item.asp");
const QString kNotices = QStringLiteral("/50/06/GetInfo_FromDJ_Notice_List.asp");
const QString kPhotos = QStringLiteral("/50/06/GetInfo_FromDJ_Photo_List.asp");
const QString kPolls = QStringLiteral("/50/06/GetInfo_FromDJ_Poll_List.asp");
const QString kToDJReply = QStringLiteral("/50/07/GetInfo_ToDJ_Reply.asp");
const QString kPhotoReply = QStringLiteral("/50/06/GetInfo_FromDJ_Photo_Reply.asp");
const QString kProgReply = QStringLiteral("/50/03/GetInfo_Podcast_Prog_Reply.asp");
const QString kItemReply = QStringLiteral("/50/03/GetInfo_Podcast_Item_Reply.asp");

// Stands in both the secret and the blocked text of the canned page, so a single search of the log
// covers both.
const char *kSecretContent = "다른 청취자의 비밀 사연";

class BoardEndpoints : public EndpointTest
{
protected:
    // The fallback answers paths that have no reply of their own. That is why the table can check
    // writes and deletes without registering anything for them.
    void SetUp() override
    {
        EndpointTest::SetUp();
        // Write and delete operations all answer "SUC".
        server.setFallback([](const fakes::RecordedRequest &) { return fakes::FakeReply::json(R"({"Result":"SUC"})"); });
    }
};

TEST_F(BoardEndpoints, RequestsAndReplies)
{
    // One arg() call replaces every "%1", so the secret text 2 and the blocked text 3 get the same
    // content. Fields are left out on purpose in some entries: the first text has no "blocked",
    // the others no date.
    reply(kToDJList, QStringLiteral(R"({"ToDJ_Text":[
        {"textID":1,"textType":0,"title":"안녕","content":"사연","userNo":42,"modDate":"2026-12-14 10:00:00"},
        {"textID":2,"textType":2,"title":"비밀","content":"%1","userNo":43,"blocked":0},
        {"textID":3,"textType":0,"title":"차단","content":"%1","userNo":44,"blocked":1}]})")
                         .arg(QString::fromUtf8(kSecretContent))
                         .toUtf8());
    reply(kNotices, R"({"Prog_Notice":[{"noticeID":1,"title":"공지"},{"noticeID":2}]})");
    reply(kPhotos, R"({"Prog_Photo":[{"photoID":4,"img":"p4.jpg","cntReply":2}]})");
    reply(kPolls, R"({"Prog_Poll":[{"CH":0,"PID":77,"poll_ID":41,"broadDate":20261214,"pollTitle":"메뉴는?",
        "item1":"밥","item2":"빵","Cnt_1":120,"Cnt_2":85},{"poll_ID":40}]})");
    // The four reply lists differ only in the key around the array, so one array serves them all
    // and twoReplies can check them all.
    const QByteArray replies = R"([{"replyID":1,"content":"첫 댓글"},{"replyID":2,"blocked":1}])";
    reply(kToDJReply, "{\"ToDJ_Reply\":" + replies + "}");
    reply(kPhotoReply, "{\"Photo_Reply\":" + replies + "}");
    reply(kProgReply, "{\"Podcast_Prog_Reply\":" + replies + "}");
    reply(kItemReply, "{\"Podcast_Item_Reply\":" + replies + "}");

    // ASSERT_EQ returns from this lambda only, which protects the indexing below; the calling case
    // carries on.
    const auto twoReplies = [](QCoro::Task<QList<ModelReply>> task) {
        const auto list = runTask(std::move(task));
        ASSERT_EQ(list.size(), 2);
        EXPECT_EQ(list[0].content, QStringLiteral("첫 댓글"));
        EXPECT_EQ(list[1].blocked, 1);
    };
    const auto done = [](QCoro::Task<ModelRoziziReturn> task) { EXPECT_TRUE(runTask(std::move(task)).isSuccess()); };
    // clang-format off
    const QueryPairs toDJWrite{{"station", "0"},  {"ch", "1"},       {"pid", "1234"},       {"userNo", "42"},
                          {"textType", "1"}, {"title", "노래 - 가수"}, {"comment", "부탁해요"}, {"reqSong", "노래"},
                          {"userID", "me"},  {"dispName", "나"},  {"protoVer", "2"}};
    // clang-format on

    runRequests({
        {"to-DJ page",
         [&] {
             APIGetInfoToDJList api;
             // The arguments are channel 1, page 2, programme 1234, songs only 1, station 0, while
             // the query starts with the station. All are integers, so the compiler would not
             // notice a swap; the expected pairs do.
             const auto texts = runTask(api.getList(1, 2, 1234, 1, 0));
             ASSERT_EQ(texts.size(), 3);
             // Text 2 counts as secret through textType 2 and text 3 as blocked through blocked 1.
             // Both stay in the list, so the result has three entries.
             EXPECT_TRUE(texts[1].isSecret());
             EXPECT_TRUE(texts[2].isBlocked());
             EXPECT_EQ(texts[2].content, QString::fromUtf8(kSecretContent)); // kept in full
         },
         kToDJList,
         {{"station", "0"}, {"ch", "1"}, {"pid", "1234"}, {"page", "2"}, {"reqSongOnly", "1"}}},
        {"to-DJ write: no textID at all",
         [&] {
             APIWriteToDJItem api;
             // With nullopt for the text ID the pair is left out altogether, not sent empty.
             done(api.getModel(1, QStringLiteral("부탁해요"), QStringLiteral("나"), 1234, QStringLiteral("노래"), 0, std::nullopt,
                               1, QStringLiteral("노래 - 가수"), QStringLiteral("me"), 42));
         },
         kWriteToDJ, toDJWrite},
        {"to-DJ modification: textID last",
         [&] {
             APIWriteToDJItem api;
             // The same call with 88 in place of nullopt turns the write into a modification: the
             // query is that of the write with textID=88 added behind protoVer.
             done(api.getModel(1, QStringLiteral("부탁해요"), QStringLiteral("나"), 1234, QStringLiteral("노래"), 0, 88, 1,
                               QStringLiteral("노래 - 가수"), QStringLiteral("me"), 42));
         },
         kWriteToDJ, toDJWrite + QueryPairs{{"textID", "88"}}},
        {"to-DJ delete",
         [&] {
             APIDelToDJItem api;
             done(api.getModel(88, 42));
         },
         kDelToDJ,
         {{"userNo", "42"}, {"textID", "88"}, {"protoVer", "2"}}},
        {"notices",
         [&] {
             APIGetInfoFromDJNoticeList api;
             // Channel, programme, station: 0, 77, 3 becomes station=3, ch=0, pid=77. The second
             // notice has no title and is still accepted.
             const auto notices = runTask(api.getList(0, 77, 3));
             ASSERT_EQ(notices.size(), 2);
             EXPECT_EQ(notices[0].title, QStringLiteral("공지"));
         },
         kNotices,
         {{"station", "3"}, {"ch", "0"}, {"pid", "77"}}},
        {"photos",
         [&] {
             APIGetInfoFromDJPhotoList api;
             const auto photos = runTask(api.getList(0, 77, 3));
             ASSERT_EQ(photos.size(), 1);
             EXPECT_EQ(photos[0].img, QStringLiteral("p4.jpg"));
             // A field missing from the reply reads as an empty string instead of failing the
             // list.
             EXPECT_EQ(photos[0].modDate, QString());
         },
         kPhotos,
         {{"station", "3"}, {"ch", "0"}, {"pid", "77"}}},
        {"polls: no station",
         [&] {
             APIGetInfoFromDJPollList api;
             const auto polls = runTask(api.getList(0, 77));
             ASSERT_EQ(polls.size(), 2);
             // The model uses other names than the reply: poll_ID becomes eventID and pollTitle
             // becomes eventTitle.
             EXPECT_EQ(polls[0].eventID, 41);
             EXPECT_EQ(polls[0].eventTitle, QStringLiteral("메뉴는?"));
             // broadDate arrives as the number 20261214 and is kept as text.
             EXPECT_EQ(polls[0].eventDate, QStringLiteral("20261214"));
             EXPECT_EQ(polls[0].countItem2, 85);
             EXPECT_EQ(polls[0].item3, QString());
             EXPECT_EQ(polls[1].eventID, 40);
         },
         kPolls,
         {{"ch", "0"}, {"pid", "77"}}},
        {"to-DJ text replies: only textID",
         [&] {
             APIGetInfoToDJReply api;
             twoReplies(api.getList(88));
         },
         kToDJReply,
         {{"textID", "88"}}},
        {"photo replies: only photoID",
         [&] {
             APIGetInfoFromDJPhotoReply api;
             twoReplies(api.getList(4));
         },
         kPhotoReply,
         {{"photoID", "4"}}},
        {"programme replies: ProgID with a capital P, forty by default",
         [&] {
             APIGetInfoPodcastProgReply api;
             // With nullopt as the count the endpoint asks for 40. Note the spelling ProgID here;
             // the write and delete requests for programme replies use progID.
             twoReplies(api.getList(501, std::nullopt));
         },
         kProgReply,
         {{"ProgID", "501"}, {"reqSize", "40"}}},
        {"episode replies: the count first",
         [&] {
             APIGetInfoPodcastItemReply api;
             // The episode comes first in the call and last in the query: 9, 10 becomes
             // reqSize=10, itemID=9.
             twoReplies(api.getList(9, 10));
         },
         kItemReply,
         {{"reqSize", "10"}, {"itemID", "9"}}},
        {"reply to a to-DJ text",
         [&] {
             APIWriteToDJReply api;
             // The numbers after the texts are programme 1234, station 0 and text 88, in that
             // order. The photo reply below orders its numbers differently.
             done(api.getModel(1, QStringLiteral("좋아요"), QStringLiteral("나"), QStringLiteral("프로"), QStringLiteral("안녕"),
                               1234, 0, 88, QStringLiteral("me"), 42));
         },
         QStringLiteral("/50/07/Write_ToDJ_Reply.asp"),
         // clang-format off
         {{"station", "0"}, {"ch", "1"}, {"pid", "1234"}, {"userNo", "42"}, {"textID", "88"}, {"comment", "좋아요"},
          {"userID", "me"}, {"dispName", "나"}, {"protoVer", "2"}, {"parentName", "프로"}, {"parentTitle", "안녕"}}},
        // clang-format on
        {"reply to a photo",
         [&] {
             APIWriteFromDJPhotoReply api;
             // Here the photo 4 stands before programme 1234, whereas the to-DJ reply names its
             // programme first. An empty user ID is still sent, as a key without a value.
             done(api.setReply(1, QStringLiteral("좋아요"), QStringLiteral("나"), QStringLiteral("프로"), QStringLiteral("사진"), 4,
                               1234, 0, QString(), 42));
         },
         QStringLiteral("/50/06/Write_FromDJ_Photo_Reply.asp"),
         // clang-format off
         {{"station", "0"}, {"ch", "1"}, {"pid", "1234"}, {"userNo", "42"}, {"photoID", "4"}, {"comment", "좋아요"},
          {"userID", ""}, {"dispName", "나"}, {"protoVer", "2"}, {"parentName", "프로"}, {"parentTitle", "사진"}}},
        // clang-format on
        {"reply to a podcast programme: no parent title",
         [&] {
             APIWritePodcastProgReply api;
             done(api.getModel(QStringLiteral("좋아요"), QStringLiteral("나"), QStringLiteral("팟캐"), 501, QStringLiteral("me"), 42));
         },
         QStringLiteral("/50/03/Write_Podcast_Prog_Reply.asp"),
         // clang-format off
         {{"userNo", "42"}, {"protoVer", "2"}, {"progID", "501"}, {"comment", "좋아요"}, {"userID", "me"}, {"dispName", "나"},
          {"parentName", "팟캐"}}},
        // clang-format on
        {"reply to an episode",
         [&] {
             APIWritePodcastItemReply api;
             // The episode 9 sits between the texts and the programme 501 behind them, so both IDs
             // show up in the expected query under their own keys.
             done(api.getModel(QStringLiteral("좋아요"), QStringLiteral("나"), 9, QStringLiteral("팟캐"), QStringLiteral("9회"), 501,
                               QStringLiteral("me"), 42));
         },
         QStringLiteral("/50/03/Write_Podcast_Item_Reply.asp"),
         // clang-format off
         {{"userNo", "42"}, {"protoVer", "2"}, {"progID", "501"}, {"itemID", "9"}, {"comment", "좋아요"}, {"userID", "me"},
          {"dispName", "나"}, {"parentName", "팟캐"}, {"parentTitle", "9회"}}},
        // clang-format on
        {"delete a to-DJ reply",
         [&] {
             APIDelToDJReply api;
             // The four reply deletes share one argument order: the parent's ID, the reply's ID,
             // the user. Their queries do not: this one begins with userNo, the other three put it
             // after replyID.
             done(api.getModel(88, 1, 42));
         },
         QStringLiteral("/50/07/Del_ToDJ_Reply.asp"),
         {{"userNo", "42"}, {"textID", "88"}, {"replyID", "1"}, {"protoVer", "2"}}},
        {"delete a photo reply",
         [&] {
             APIDelFromDJPhotoReply api;
             done(api.getModel(4, 1, 42));
         },
         QStringLiteral("/50/06/Del_FromDJ_Photo_Reply.asp"),
         {{"photoID", "4"}, {"replyID", "1"}, {"userNo", "42"}, {"protoVer", "2"}}},
        {"delete a programme reply",
         [&] {
             APIDelPodcastProgReply api;
             done(api.getModel(501, 1, 42));
         },
         QStringLiteral("/50/03/Del_Podcast_Prog_Reply.asp"),
         {{"progID", "501"}, {"replyID", "1"}, {"userNo", "42"}, {"protoVer", "2"}}},
        {"delete an episode reply",
         [&] {
             APIDelPodcastItemReply api;
             done(api.getModel(9, 1, 42));
         },
         QStringLiteral("/50/03/Del_Podcast_Item_Reply.asp"),
         {{"itemID", "9"}, {"replyID", "1"}, {"userNo", "42"}, {"protoVer", "2"}}},
    });

    // The page request's exact bytes, and nothing of a secret or blocked text in the log.
    APIGetInfoToDJList api;
    runTask(api.getList(1, 2, 1234, 1, 0));
    // Compares the raw bytes, so the order of the pairs and the separators count here as well.
    EXPECT_EQ(server.requestsTo(kToDJList).last().rawQuery, QByteArray("station=0&ch=1&pid=1234&page=2&reqSongOnly=1"));
    EXPECT_EQ(log.count(QString::fromUtf8(kSecretContent)), 0);
}

TEST_F(BoardEndpoints, EmptyAndMalformedReplies)
{
    // Replaces the success answer from SetUp; paths without a reply of their own now get an empty
    // body.
    server.setFallback([](const fakes::RecordedRequest &) { return fakes::FakeReply::json(""); });
    APIGetInfoToDJList page;
    APIGetInfoFromDJNoticeList notices;
    APIGetInfoToDJReply replies;
    APIWriteToDJReply write;
    APIDelPodcastItemReply del;
    // An empty body counts as a successful empty object, so the list is simply missing from it and
    // comes out empty.
    EXPECT_TRUE(runTask(page.getList(0, 1, 1, 0, 0)).isEmpty());
    EXPECT_TRUE(runTask(notices.getList(0, 1, 0)).isEmpty());
    EXPECT_TRUE(runTask(replies.getList(1)).isEmpty());
    // Writes and deletes do not throw on an empty body either; the result is an empty string,
    // which a caller has to tell from "SUC".
    EXPECT_EQ(runTask(write.getModel(0, QStringLiteral("x"), QString(), QString(), QString(), 1, 0, 1, QString(), 42)).result,
              QString());
    EXPECT_EQ(runTask(del.getModel(1, 1, 42)).result, QString());

    // A number sent as the string "1" is not converted: the wrong type throws.
    reply(kToDJList, R"({"ToDJ_Text":[{"textID":1,"blocked":"1"}]})");
    EXPECT_THROW(runTask(page.getList(0, 1, 1, 0, 0)), JsonTypeError);
    // One bad entry fails the whole list; the valid reply 1 in front of the stray 2 is not
    // returned.
    reply(kToDJReply, R"({"ToDJ_Reply":[{"replyID":1},2]})");
    EXPECT_THROW(runTask(replies.getList(1)), JsonTypeError);
    // An object where an array belongs throws, although its content would make a valid photo
    // entry.
    reply(kPhotos, R"({"Prog_Photo":{"photoID":1}})");
    APIGetInfoFromDJPhotoList photos;
    EXPECT_THROW(runTask(photos.getList(0, 1, 0)), JsonTypeError);
    reply(kPolls, R"({"Prog_Poll":[{"poll_ID":"41"}]})");
    APIGetInfoFromDJPollList polls;
    EXPECT_THROW(runTask(polls.getList(0, 1)), JsonTypeError);
    // Null is treated like a missing list, unlike a value of the wrong type.
    reply(kPolls, R"({"Prog_Poll":null})");
    EXPECT_TRUE(runTask(polls.getList(0, 1)).isEmpty());
}

// The three groups record how each endpoint reports a lost connection. Callers depend on the
// difference: an empty list looks the same as a board without entries, while an exception has to
// be caught.
TEST_F(BoardEndpoints, UnreachableServer)
{
    runUnreachable({
        {"lists are empty",
         [] {
             APIGetInfoToDJList page;
             APIGetInfoFromDJNoticeList notices;
             APIGetInfoFromDJPhotoList photos;
             APIGetInfoFromDJPollList polls;
             APIGetInfoToDJReply toDJ;
             APIGetInfoFromDJPhotoReply photo;
             APIGetInfoPodcastProgReply prog;
             APIGetInfoPodcastItemReply item;
             EXPECT_TRUE(runTask(page.getList(0, 1, 1, 0, 0)).isEmpty());
             EXPECT_TRUE(runTask(notices.getList(0, 1, 0)).isEmpty());
             EXPECT_TRUE(runTask(photos.getList(0, 1, 0)).isEmpty());
             EXPECT_TRUE(runTask(polls.getList(0, 1)).isEmpty());
             EXPECT_TRUE(runTask(toDJ.getList(1)).isEmpty());
             EXPECT_TRUE(runTask(photo.getList(1)).isEmpty());
             EXPECT_TRUE(runTask(prog.getList(1, std::nullopt)).isEmpty());
             EXPECT_TRUE(runTask(item.getList(1, 10)).isEmpty());
         }},
        {"to-DJ write answers an empty result, the delete the empty record",
         [] {
             APIWriteToDJItem write;
             APIDelToDJItem del;
             // Neither call throws: the failure shows only in the returned record, which equals
             // ModelRoziziReturn::empty().
             EXPECT_EQ(runTask(write.getModel(0, QStringLiteral("x"), QString(), 1, QString(), 0, std::nullopt, 0,
                                              QStringLiteral("t"), QString(), 42)),
                       ModelRoziziReturn::empty());
             EXPECT_EQ(runTask(del.getModel(1, 42)), ModelRoziziReturn::empty());
         }},
        {"reply writes and deletes end with an error",
         [] {
             APIWriteToDJReply toDJ;
             APIWriteFromDJPhotoReply photo;
             APIWritePodcastProgReply prog;
             APIWritePodcastItemReply item;
             const QString t = QStringLiteral("x");
             // Unlike the to-DJ write and delete above, the eight calls in this group throw
             // APIRequestFailed, so no record comes back to inspect.
             EXPECT_THROW(runTask(toDJ.getModel(0, t, t, t, t, 1, 0, 1, t, 42)), APIRequestFailed);
             EXPECT_THROW(runTask(photo.setReply(0, t, t, t, t, 1, 1, 0, t, 42)), APIRequestFailed);
             EXPECT_THROW(runTask(prog.getModel(t, t, t, 1, t, 42)), APIRequestFailed);
             EXPECT_THROW(runTask(item.getModel(t, t, 1, t, t, 1, t, 42)), APIRequestFailed);
             APIDelToDJReply delToDJ;
             APIDelFromDJPhotoReply delPhoto;
             APIDelPodcastProgReply delProg;
             APIDelPodcastItemReply delItem;
             EXPECT_THROW(runTask(delToDJ.getModel(1, 1, 42)), APIRequestFailed);
             EXPECT_THROW(runTask(delPhoto.getModel(1, 1, 42)), APIRequestFailed);
             EXPECT_THROW(runTask(delProg.getModel(1, 1, 42)), APIRequestFailed);
             EXPECT_THROW(runTask(delItem.getModel(1, 1, 42)), APIRequestFailed);
         }},
    });
}

} // namespace
