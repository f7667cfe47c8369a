#include "app/apis/api_app_info.h"
#include "app/apis/api_del_cs_question.h"
#include "app/apis/api_del_my_hide_user.h"
#include "app/apis/api_del_to_dj_item.h"
#include "app/apis/api_del_to_dj_reply.h"
#include "app/apis/api_get_info_attend_my_cnt.h"
#include "app/apis/api_get_info_attend_prog_all.h"
#include "app/apis/api_get_info_attend_top100.h"
#include "app/apis/api_get_info_cs_my_question.h"
#include "app/apis/api_get_info_my_hide_user.h"
#include "app/apis/api_get_info_my_podcast_list.h"
#include "app/apis/api_get_info_my_reply.h"
#include "app/apis/api_get_info_my_song_list.h"
#include "app/apis/api_get_info_my_text.h"
#include "app/apis/api_get_info_podcast_list.h"
#include "app/apis/api_get_info_song_list.h"
#include "app/apis/api_get_info_subscribe_podcast.h"
#include "app/apis/api_get_info_subscribe_prog.h"
#include "app/apis/api_get_info_to_dj_list.h"
#include "app/apis/api_get_info_to_dj_reply.h"
#include "app/apis/api_info_cache_chat.h"
#include "app/apis/api_set_info_attend.h"
#include "app/apis/api_set_info_podcast_item_feel.h"
#include "app/apis/api_set_info_poll_click.h"
#include "app/apis/api_set_info_song_feel.h"
#include "app/apis/api_set_info_subscribe_podcast.h"
#include "app/apis/api_set_info_subscribe_prog.h"
#include "app/apis/api_set_modify_info_podcast_item_like.h"
#include "app/apis/api_set_modify_song_like.h"
#include "app/apis/api_set_my_hide_user.h"
#include "app/apis/api_write_chat.h"
#include "app/apis/api_write_cs_question.h"
#include "app/apis/api_write_to_dj_item.h"
#include "app/apis/api_write_to_dj_reply.h"
#include "app/managers/manager_auth.h"
#include "tests/support/standin_process.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"
#include "tools/standin/standin_faults.h"
#include "tools/standin/standin_live_streams.h"
#include "tools/standin/standin_servers.h"

#include <QJsonDocument>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// The lists and counts expected below come from these files, so a change to the data can call for
// a change to the numbers in the tests.
const QString kData = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../tools/standin/data");
// The member the data files hold texts, likes, subscriptions and attendance for. Tests that need a
// populated account use it.
constexpr int kDemo = 10001;
// A member with no entries in the data files. Whatever its lists show was written by the test,
// which also makes it the stranger who tries to change or delete the demo member's entries.
constexpr int kOther = 900001;
// The three answers to a write: done, already so, and refused. A repeat and a refusal are kept
// apart, so tests compare with the exact text and not just with success.
const QString kSuc = QStringLiteral("SUC");
const QString kDup = QStringLiteral("DUP");
const QString kErr = QStringLiteral("ERR");

// The result text of a write that answers the whole reply as its result record.
QString resultOf(const APIResponse<QJsonObject> &response)
{
    // The fallback text equals none of the three results, so a request without a reply fails its
    // comparison and says why in the test output.
    return response.value ? ModelRoziziReturn::fromJson(*response.value).result : QStringLiteral("(no reply)");
}

// The stand-in's servers in this process, on a clock that stands at Monday 2026-12-14,
// 10:05 in Korea: "커피 한 잔의 수다" (1006) is on air on channel 0, "오전의 음악 정원" (2004)
// on channel 1. Requests go through the application's endpoint classes, so that every
// answer is read by the records the application uses.
class StandinStateTest : public ::testing::Test
{
protected:
    // The signed-in state and the default headers are static and outlive a test, so both are
    // cleared before the device is set up anew. Without this, a test could send what an earlier
    // one left behind.
    void SetUp() override
    {
        AuthManager::resetForTesting();
        APIBase::resetDefaultHttpHeaderForTesting();
        AuthManager::initializeDevice();
    }

    // Called first in each test of the fixture. The faults are given in the same text form as on
    // the command line, and one that does not parse fails the test with its text.
    void start(const QStringList &faults = {})
    {
        StandinFaults parsed;
        for (const QString &fault : faults)
            ASSERT_TRUE(parsed.add(fault, nullptr)) << fault.toStdString();
        standin.setFaults(parsed);
        // The clock reads the member each time it is asked, so a test moves the servers' time by
        // assigning to now. The member is declared before the servers and is therefore destroyed
        // after them, which keeps the captured pointer valid for as long as they live.
        standin.setClock([this] { return now; });
        ASSERT_TRUE(standin.start({}, nullptr));
        config.emplace(platform::AppConfig::fromJson(QJsonDocument(standin.configJson()).toJson()));
    }

    // A request answered in process, without the network.
    fakes::FakeReply raw(const QString &server, const QString &path, const QList<std::pair<QString, QString>> &query = {})
    {
        // Gives the reply as the server describes it, with its kind and delay. A test can
        // therefore check a hang or a slow answer without waiting for it.
        fakes::RecordedRequest request;
        request.method = QStringLiteral("GET");
        request.path = path;
        request.query = query;
        return standin.answer(server, request);
    }
    QJsonObject ask(const QString &path, const QList<std::pair<QString, QString>> &query = {})
    {
        // For paths of the appData server. A body that is not a JSON object turns into an empty
        // object, so a wrong answer shows up as missing values in the checks that follow.
        return QJsonDocument::fromJson(raw(QStringLiteral("appData"), path, query).body).object();
    }

    // The bytes the socket server sends for one request, until it has sent `expected` or
    // closed the connection.
    QByteArray socketExchange(const QByteArray &request, int expected, bool *closed = nullptr)
    {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), standin.socketServer().port());
        EXPECT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
        socket.write(request);
        QByteArray bytes;
        // Reads before it looks at the state, so bytes that came along with the close are kept. To
        // wait for the close itself, a caller passes more bytes than the server will send.
        waitUntil([&] {
            bytes += socket.readAll();
            return bytes.size() >= expected || socket.state() == QAbstractSocket::UnconnectedState;
        });
        // Picks up whatever arrived between the last look and the end of the wait, also when the
        // wait ran out.
        bytes += socket.readAll();
        if (closed)
            *closed = socket.state() == QAbstractSocket::UnconnectedState;
        return bytes;
    }
    qint32 socketTimeCode(quint8 statusCode, int ch)
    {
        // The request is four bytes: 0, the code of what is asked about, 0 and the channel. The
        // first byte is built with an explicit length because a literal starting with a zero byte
        // would otherwise count as empty. The reply is eight bytes with the time code in the last
        // four, high byte first; any other size gives -1, which is below every time code the tests
        // expect.
        const QByteArray reply = socketExchange(QByteArray("\x00", 1) + char(statusCode) + char(0) + char(ch), 8);
        return reply.size() == 8 ? qFromBigEndian<qint32>(reply.constData() + 4) : -1;
    }

    // Held in UTC: 01:05 is 10:05 in Korea, nine hours ahead. Tests that depend on the day or on
    // the programme on air rely on this moment.
    QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(1, 5), Qt::UTC);
    // Made anew for each test along with the fixture, and not started until start() has set its
    // faults and clock.
    StandinServers standin{kData, QStringLiteral(DOD_STANDIN_MEDIA_DIR)};
    // Optional because there is nothing to point at until the servers run. It is declared after
    // them, so it is destroyed first.
    std::optional<testing_support::ScopedConfig> config;
};

TEST_F(StandinStateTest, ChatLinesShowOnTheirProgrammeOverHttpAndSocket)
{
    start();
    // Taken before the write, as the later check compares against it: listeners notice new chat by
    // a time code that has grown.
    const qint32 before = socketTimeCode(0xFE, 0);
    // The sender number 0 stands for nobody signed in; the programme and the text are the other
    // two things the cases vary.
    const auto write = [](int pid, const QString &text, int talkType, int userNo) {
        APIWriteChat api;
        return runTask(api.getModel(0, 0, 0, pid, text, talkType, userNo, 0)).result;
    };
    EXPECT_EQ(write(1006, QStringLiteral("DJ님 안녕하세요"), 0, kDemo), kSuc);
    // Refused: a programme not on air, nobody signed in, a text line without text.
    EXPECT_EQ(write(1005, QStringLiteral("지난 방송"), 0, kDemo), kErr);
    EXPECT_EQ(write(1006, QStringLiteral("익명"), 0, 0), kErr);
    // Blanks alone count as no text.
    EXPECT_EQ(write(1006, QStringLiteral("  "), 0, kDemo), kErr);

    APIInfoCacheChat api;
    const QJsonObject chat = runTask(api.getData(0, 0)).value.value_or(QJsonObject());
    // The newest line comes first. The refused lines were sent after the accepted one, so finding
    // the accepted one here also shows that none of them was stored.
    const QJsonObject newest = chat.value("Talk").toArray().first().toObject();
    EXPECT_EQ(newest.value("talkText").toString(), QStringLiteral("DJ님 안녕하세요"));
    EXPECT_EQ(newest.value("userID").toString(), QStringLiteral("demo"));
    EXPECT_EQ(newest.value("regTime").toString(), QStringLiteral("10:05:00")); // hours first, as the chat row reads it
    EXPECT_GT(socketTimeCode(0xFE, 0), before);                                // socket listeners fetch it too
    // The same question for channel 1, which must not show a line written on channel 0.
    const QJsonArray otherChannel = ask(QStringLiteral("/50/01/InfoCache_Chat.asp"), {{"ch", "1"}}).value("Talk").toArray();
    for (const QJsonValue &line : otherChannel)
        EXPECT_NE(line.toObject().value("talkText").toString(), QStringLiteral("DJ님 안녕하세요"));
}

TEST_F(StandinStateTest, ToDjTextsAndRepliesAreWrittenChangedAndDeleted)
{
    start();
    // Reads the board afresh on every call, so each check sees the state after the write before
    // it. With songsOnly 1 the answer holds entries of text type 1 alone, with 0 every type.
    const auto board = [](int pid, int songsOnly, int page = 1) {
        APIGetInfoToDJList api;
        return runTask(api.getList(0, page, pid, songsOnly, 0));
    };
    // Without a textID this writes a new text, with one it changes that text. The text type is
    // fixed at 1, a song request, so that what it writes shows in both forms of the board.
    const auto write = [](std::optional<int> textID, const QString &title, int userNo) {
        APIWriteToDJItem api;
        return runTask(api.getModel(0, QStringLiteral("비 오는 날 듣고 싶어요"), QStringLiteral("데모청취자"), 1006,
                                    QStringLiteral("달빛 우체통"), 0, textID, 1, title, QStringLiteral("demo"), userNo))
            .result;
    };
    EXPECT_EQ(write(std::nullopt, QStringLiteral("달빛 우체통 - 여름별"), kDemo), kSuc);
    // The new text heads the board. Its number is known only from here, and the changes, replies
    // and deletions below all refer to it.
    const ModelToDJText mine = board(1006, 1).first();
    EXPECT_EQ(mine.title, QStringLiteral("달빛 우체통 - 여름별"));
    EXPECT_EQ(board(1006, 0).first().textID, mine.textID);
    for (const ModelToDJText &text : board(1006, 1))
        EXPECT_EQ(text.textType, 1);
    for (const ModelToDJText &text : board(2004, 0))
        EXPECT_NE(text.textID, mine.textID); // another programme's board

    APIGetInfoMyText myTexts;
    const QList<ModelMyText> own = runTask(myTexts.getList(kDemo));
    ASSERT_FALSE(own.isEmpty());
    // The member's own list names the programme by its title, which the data supplies for 1006: it
    // is not the programme name sent with the write.
    EXPECT_EQ(own.first().textID, mine.textID);
    EXPECT_EQ(own.first().progName, QStringLiteral("커피 한 잔의 수다"));

    // Only the writer may change a text. The refused title differs from the accepted one, so the
    // check after the second write shows which of them took effect.
    EXPECT_EQ(write(mine.textID, QStringLiteral("남의 글"), kOther), kErr);
    EXPECT_EQ(write(mine.textID, QStringLiteral("달빛 우체통 - 여름별 (라이브)"), kDemo), kSuc);
    EXPECT_EQ(board(1006, 1).first().title, QStringLiteral("달빛 우체통 - 여름별 (라이브)"));

    const auto reply = [](int textID) {
        APIWriteToDJReply api;
        return runTask(api.getModel(0, QStringLiteral("저도 신청해요"), QStringLiteral("데모청취자"), QStringLiteral("커피 한 잔의 수다"),
                                    QStringLiteral("달빛 우체통"), 1006, 0, textID, QStringLiteral("demo"), kDemo))
            .result;
    };
    EXPECT_EQ(reply(999), kErr); // no such text
    EXPECT_EQ(reply(mine.textID), kSuc);
    APIGetInfoToDJReply replies;
    const QList<ModelReply> under = runTask(replies.getList(mine.textID));
    ASSERT_EQ(under.size(), 1);
    // The reply is counted on the text it belongs to, so the board needs no second request to show
    // the number.
    EXPECT_EQ(board(1006, 1).first().cntReply, 1);
    APIGetInfoMyReply myReplies;
    // The same reply seen from the member's side: the number matches the one listed under the
    // text, and parentID leads back to that text. The type tells replies to these texts from other
    // replies in the same list.
    const ModelMyReply myReply = runTask(myReplies.getList(kDemo)).first();
    EXPECT_EQ(myReply.replyID, under.first().replyID);
    EXPECT_EQ(myReply.replyType, 4);
    EXPECT_EQ(myReply.parentID, mine.textID);

    const auto deleteReply = [&](int userNo) {
        APIDelToDJReply api;
        return runTask(api.getModel(mine.textID, under.first().replyID, userNo)).result;
    };
    // The stranger's attempt has to come first: once the reply is gone, an error would no longer
    // show that ownership was checked. The last attempt gets its error because nothing is left to
    // delete.
    EXPECT_EQ(deleteReply(kOther), kErr);
    EXPECT_EQ(deleteReply(kDemo), kSuc);
    EXPECT_EQ(deleteReply(kDemo), kErr);
    EXPECT_TRUE(runTask(replies.getList(mine.textID)).isEmpty());

    const auto deleteText = [&] {
        APIDelToDJItem api;
        return runTask(api.getModel(mine.textID, kDemo)).result;
    };
    EXPECT_EQ(deleteText(), kSuc);
    EXPECT_EQ(deleteText(), kErr);
    // Other song requests of the programme remain, so the board still has a first entry, and it is
    // no longer this one.
    EXPECT_NE(board(1006, 1).first().textID, mine.textID);
}

TEST_F(StandinStateTest, ListsFilterByTheirParametersAndEndEmpty)
{
    start();
    APIGetInfoToDJList toDJ;
    // Thirteen texts at ten a page: 10 on the first, 3 on the second, and so none on the third,
    // which the next loop asks for.
    EXPECT_EQ(runTask(toDJ.getList(0, 1, 1006, 0, 0)).size(), 10);
    EXPECT_EQ(runTask(toDJ.getList(0, 2, 1006, 0, 0)).size(), 3);
    // A page past the end and an unknown programme: the list, empty.
    for (const auto &[page, pid] : {std::pair{3, 1006}, std::pair{1, 9999}}) {
        const fakes::FakeReply reply = raw(QStringLiteral("appData"), QStringLiteral("/50/07/GetInfo_ToDJ_List_Page_ByTextType.asp"),
                                           {{"station", "0"}, {"ch", "0"}, {"pid", QString::number(pid)}, {"page", QString::number(page)}, {"reqSongOnly", "0"}});
        EXPECT_EQ(reply.status, 200);
        // Compares the whole object: an empty answer still carries its list under the usual name,
        // so that a reader finds an empty list and not a missing one.
        EXPECT_EQ(QJsonDocument::fromJson(reply.body).object(), QJsonObject({{"ToDJ_Text", QJsonArray()}})) << page << ' ' << pid;
    }
    for (const char *path : {"/50/06/GetInfo_FromDJ_Notice_List.asp", "/50/06/GetInfo_FromDJ_Poll_List.asp",
                             "/50/06/GetInfo_FromDJ_Photo_List.asp", "/50/05/GetInfo_Attend_Top100.asp"}) {
        SCOPED_TRACE(path);
        // Each of these answers holds a single list, under a name that differs by path. The name
        // is taken from the answer for a known programme, and the unknown one must give the same
        // name with nothing in it.
        const QJsonObject known = ask(QLatin1String(path), {{"ch", "0"}, {"pid", "1006"}});
        const QJsonObject unknown = ask(QLatin1String(path), {{"ch", "0"}, {"pid", "9999"}});
        ASSERT_EQ(known.size(), 1);
        EXPECT_FALSE(known.begin()->toArray().isEmpty());
        EXPECT_EQ(unknown, QJsonObject({{known.begin().key(), QJsonArray()}}));
    }
    EXPECT_EQ(ask(QStringLiteral("/50/06/GetInfo_FromDJ_Poll_List.asp"), {{"ch", "0"}, {"pid", "1006"}})
                  .value("Prog_Poll")
                  .toArray()
                  .first()
                  .toObject()
                  .value("PID")
                  .toInt(),
              1006);

    // The songs of a programme on a date: those on air in its slot, up to now.
    struct SongCase
    {
        const char *date;
        int pid;
        qsizetype songs;
    };
    // The counts agree with one song a minute from 9:00. At 10:05 that makes 65 minutes and the
    // song just begun, 66; the day before, the whole two-hour slot gives 120. Tomorrow's slot has
    // played nothing yet.
    for (const SongCase &c : {SongCase{"2026-12-14", 1006, 66}, SongCase{"2026-12-13", 1006, 120}, SongCase{"2026-12-15", 1006, 0},
                              SongCase{"2026-12-13", 1003, 0} /* no music */, SongCase{"2026-12-13", 9999, 0}}) {
        SCOPED_TRACE(c.date + std::to_string(c.pid));
        APIGetInfoSongList api;
        const APIGetInfoSongList::Models models = runTask(api.getModels(QLatin1String(c.date), c.pid, kDemo));
        ASSERT_TRUE(models.first.has_value()); // the result record is there even when no song is
        EXPECT_EQ(models.second.size(), c.songs);
    }

    APIGetInfoPodcastList podcasts;
    const auto page = [&](int number, int progID) { return runTask(podcasts.getModelsWithMyLike(number, progID, kDemo)); };
    EXPECT_EQ(page(3, 11003)->itemList.size(), 6); // 26 episodes, 10 a page
    // Past the last page the episodes are gone but the programme's own record is still there, so a
    // page can show its heading with an empty list. An unknown programme gets an empty list as
    // well.
    EXPECT_TRUE(page(4, 11003)->itemList.isEmpty());
    EXPECT_EQ(page(4, 11003)->progInfo.progID, 11003);
    EXPECT_TRUE(page(1, 99999)->itemList.isEmpty());
    EXPECT_EQ(page(1, 12010)->itemList.first().itemID, 31007);
    // The second page holds the last three replies, and the page after it keeps the list's name
    // with nothing in it.
    EXPECT_EQ(ask(QStringLiteral("/50/09/GetInfo_VAVEvent_Reply.asp"), {{"eventID", "31"}, {"page", "2"}}).value("Event_Reply").toArray().size(), 3);
    EXPECT_EQ(ask(QStringLiteral("/50/09/GetInfo_VAVEvent_Reply.asp"), {{"eventID", "31"}, {"page", "3"}}),
              QJsonObject({{"Event_Reply", QJsonArray()}}));
    for (const QJsonValue &programme : ask(QStringLiteral("/50/03/GetInfo_Podcast_Program.asp"), {{"category", "2"}}).value("Podcast_Program").toArray())
        EXPECT_EQ(programme.toObject().value("category").toInt(), 2);
}

// The end-to-end runs open the home of channel 1's programme on air at whatever hour they run:
// every programme of that channel's day has a home with a replay tab whose podcast has episodes.
TEST_F(StandinStateTest, EveryProgrammeOfChannelOneHasAHomeWithReplayEpisodes)
{
    start();
    const QJsonArray day = ask(QStringLiteral("/50/01/InfoCache_Program.asp"), {{"ch", "1"}}).value("ProgramList").toArray();
    ASSERT_FALSE(day.isEmpty());
    APIGetInfoPodcastList podcasts;
    for (const QJsonValue &value : day) {
        const QJsonObject programme = value.toObject();
        SCOPED_TRACE(programme.value("PID").toInt());
        // The home and the replay podcast are separate fields of the programme, and a value of 0
        // in either means there is none. The second is asserted, so no episodes are asked for
        // under the number 0.
        EXPECT_NE(programme.value("UseHome").toInt(), 0);
        const int replayID = programme.value("ReplayID").toInt();
        ASSERT_NE(replayID, 0);
        EXPECT_FALSE(runTask(podcasts.getModelsWithMyLike(1, replayID, kDemo))->itemList.isEmpty());
    }
}

TEST_F(StandinStateTest, AddingTwiceIsADuplicateAndRemovingNothingAnError)
{
    start();
    struct Case
    {
        const char *name;
        // Adds with true, removes with false, and gives the result text of the write.
        std::function<QString(bool on)> set;
        // Reads the member's list through its own endpoint, so the write is judged by what a
        // reader would see and not by its answer alone.
        std::function<bool()> listed;
    };
    const Case cases[] = {
        {"programme subscription",
         [](bool on) {
             APISetInfoSubscribeProg api;
             return resultOf(runTask(api.getData(1, 2004, on ? 1 : 0, kDemo)));
         },
         [] {
             APIGetInfoSubscribeProg api;
             const QList<ModelSubscribeProg> list = runTask(api.getList(kDemo));
             return std::any_of(list.cbegin(), list.cend(), [](const ModelSubscribeProg &p) {
                 return p.pid == 2004 && p.progName == QStringLiteral("오전의 음악 정원");
             });
         }},
        {"podcast subscription",
         [](bool on) {
             APISetInfoSubscribePodcast api;
             return resultOf(runTask(api.getData(3, 13005, on ? 1 : 0, kDemo)));
         },
         [] {
             APIGetInfoSubscribePodcast api;
             const QList<ModelPodcastProgram> list = runTask(api.getList(kDemo));
             return std::any_of(list.cbegin(), list.cend(), [](const ModelPodcastProgram &p) { return p.progID == 13005; });
         }},
        {"hidden user",
         [](bool on) {
             // Hiding and unhiding are two different requests, unlike the subscriptions, where one
             // request carries a flag. Here the number alone identifies the user to unhide.
             if (on) {
                 APISetMyHideUser api;
                 return resultOf(runTask(api.getData(QStringLiteral("도배왕"), 7400, kDemo)));
             }
             APIDelMyHideUser api;
             return resultOf(runTask(api.getData(7400, kDemo)));
         },
         [] {
             APIGetInfoMyHideUser api;
             const QList<ModelBlockedUser> list = runTask(api.getList(kDemo));
             return std::any_of(list.cbegin(), list.cend(), [](const ModelBlockedUser &u) { return u.hideUserNo == 7400; });
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The entry must not be in the data to begin with, or the first add would be a duplicate.
        // From there the steps go once round: add, add again, remove, remove again, giving SUC,
        // DUP, SUC and ERR. The list changes with the first and the third.
        EXPECT_FALSE(c.listed());
        EXPECT_EQ(c.set(true), kSuc);
        EXPECT_TRUE(c.listed());
        EXPECT_EQ(c.set(true), kDup);
        EXPECT_EQ(c.set(false), kSuc);
        EXPECT_FALSE(c.listed());
        EXPECT_EQ(c.set(false), kErr);
    }
    // A programme that does not exist cannot be subscribed to: this is an error, not an entry
    // without a name.
    APISetInfoSubscribeProg unknown;
    EXPECT_EQ(resultOf(runTask(unknown.getData(0, 9999, 1, kDemo))), kErr);
}

TEST_F(StandinStateTest, LikesAreSwitchedOnAndOffAndShowInTheLists)
{
    start();
    // The song on air: a first like makes the record, the next is a duplicate, and the
    // like action switches it off and on again.
    const int songProgPK = ask(QStringLiteral("/50/01/InfoCache_OnAirSong.asp"), {{"ch", "0"}}).value("SongProgPK").toInt();
    // This reply carries its result one level down, under "Result", while the like action below
    // has it at the top. A missing reply reads as an empty text, which matches none of the
    // results.
    const auto feel = [](int key) {
        APISetInfoSongFeel api;
        const QJsonObject reply = runTask(api.getData(1006, 1004501, key, QStringLiteral("2026-12-14"), kDemo)).value.value_or(QJsonObject());
        return reply.value("Result").toObject().value("RetVal").toString();
    };
    const auto switchLike = [songProgPK] {
        APISetModifySongLike api;
        return runTask(api.getData(songProgPK, kDemo)).value.value_or(QJsonObject()).value("RetVal").toString();
    };
    // Counts entries with this song and a like that is on. It gives 0 after switching off whether
    // the entry is dropped or merely marked, and more than 1 would mean that a repeated like added
    // a second one.
    const auto likedSongs = [songProgPK] {
        APIGetInfoMySongList api;
        const QList<ModelSong> list = runTask(api.getList(kDemo));
        return std::count_if(list.cbegin(), list.cend(), [songProgPK](const ModelSong &s) { return s.songProgPK == songProgPK && s.myLike == 1; });
    };
    EXPECT_EQ(feel(songProgPK + 600), kErr); // a minute to come
    EXPECT_EQ(feel(songProgPK), kSuc);
    // A repeat leaves the like on, as the count of one below shows; turning it off is left to the
    // separate action.
    EXPECT_EQ(feel(songProgPK), kDup);
    EXPECT_EQ(likedSongs(), 1);
    APIGetInfoSongList songList;
    const QList<ModelSong> today = runTask(songList.getModels(QStringLiteral("2026-12-14"), 1006, kDemo)).second;
    ASSERT_FALSE(today.isEmpty());
    // Today's list ends with the song on air, so the last entry is the song just liked, now with
    // the member's like on it.
    EXPECT_EQ(today.last().songProgPK, songProgPK);
    EXPECT_EQ(today.last().myLike, 1);
    // The same request each time: it turns the like over, so it is sent twice to come back to the
    // liked state.
    EXPECT_EQ(switchLike(), kSuc);
    EXPECT_EQ(likedSongs(), 0);
    EXPECT_EQ(switchLike(), kSuc);
    EXPECT_EQ(likedSongs(), 1);

    // An episode: liked, a duplicate, then switched off by feel type 2.
    const auto feelEpisode = [](int itemID) {
        // Records a like. Asking again is a duplicate and does not switch it off.
        APISetInfoPodcastItemFeel api;
        return runTask(api.getModel(itemID, kDemo)).result;
    };
    const auto modifyEpisode = [](int feelType, int itemID) {
        // Changes a like that already exists. The feel type says what to: 2 takes it off.
        APISetModifyInfoPodcastItemLike api;
        return runTask(api.getModel(feelType, itemID, kDemo)).result;
    };
    const auto likedEpisodes = [] {
        APIGetInfoMyPodcastList api;
        QList<int> ids;
        // The demo member's list also holds a programme without its episode.
        for (const ModelPodcast &podcast : runTask(api.getList(kDemo))) {
            // Skips entries without an episode, because taking the first item of an empty list is
            // not allowed.
            if (!podcast.itemList.isEmpty())
                ids.append(podcast.itemList.first().itemID);
        }
        return ids;
    };
    EXPECT_EQ(feelEpisode(30020), kSuc);
    EXPECT_EQ(feelEpisode(30020), kDup);
    EXPECT_EQ(feelEpisode(99999), kErr);
    // The list runs from the newest like, so the new one stands before those from the data.
    EXPECT_EQ(likedEpisodes().first(), 30020);
    APIGetInfoPodcastList pages;
    // Of the three episodes expected as liked, 30020 was liked above and the other two, 30023 and
    // 30024, were liked in the data. Every other episode on the page must answer 0.
    const auto firstPage = runTask(pages.getModelsWithMyLike(1, 11003, kDemo));
    ASSERT_TRUE(firstPage);
    for (const ModelPodcastEpisode &episode : firstPage->itemList)
        EXPECT_EQ(episode.myLike, episode.itemID == 30020 || episode.itemID == 30023 || episode.itemID == 30024 ? 1 : 0) << episode.itemID;
    EXPECT_EQ(modifyEpisode(2, 30020), kSuc);
    EXPECT_FALSE(likedEpisodes().contains(30020));
    EXPECT_EQ(modifyEpisode(0, 30019), kErr); // no like record to switch
}

TEST_F(StandinStateTest, VotesMoveAndAttendanceCountsOncePerDay)
{
    start();
    // Reads the counts of the poll on channel 1, the one numbered 9102 in the votes below. All
    // three items are compared at once, so a vote counted on the wrong item is noticed.
    const auto counts = [this] {
        const QJsonObject poll = ask(QStringLiteral("/50/01/InfoCache_Poll.asp"), {{"ch", "1"}});
        return std::array{poll.value("count_item1").toInt(), poll.value("count_item2").toInt(), poll.value("count_item3").toInt()};
    };
    // The third value is the item the member says it voted for until now; none means a first vote.
    const auto vote = [](int pollID, int item, std::optional<int> previous) {
        APISetInfoPollClick api;
        return resultOf(runTask(api.getData(pollID, item, previous, kDemo)));
    };
    // The data already holds votes, so the checks are made against these counts and not against
    // fixed numbers.
    const std::array initial = counts();
    const qint32 timeCode = socketTimeCode(0xFC, 1);
    EXPECT_EQ(vote(9102, 2, std::nullopt), kSuc);
    EXPECT_EQ(counts(), (std::array{initial[0], initial[1] + 1, initial[2]}));
    // A vote also moves the poll's time code on that channel, which is how socket listeners learn
    // that the counts are new.
    EXPECT_GT(socketTimeCode(0xFC, 1), timeCode);
    // Voting again for the item already held is a duplicate, even when the held vote is named
    // correctly.
    EXPECT_EQ(vote(9102, 2, 2), kDup);
    // A change must name the vote held: another, or none, is refused and changes nothing.
    EXPECT_EQ(vote(9102, 3, 1), kErr);
    EXPECT_EQ(vote(9102, 3, std::nullopt), kErr);
    EXPECT_EQ(counts(), (std::array{initial[0], initial[1] + 1, initial[2]}));
    // A change moves one vote: item 2 falls back to its first count and item 3 gains one, so the
    // total stays one above the start.
    EXPECT_EQ(vote(9102, 3, 2), kSuc);
    EXPECT_EQ(counts(), (std::array{initial[0], initial[1], initial[2] + 1}));
    EXPECT_EQ(vote(9103, 3, std::nullopt), kErr); // that poll has two items
    // A poll that does not exist is refused, as is an item the poll does not have.
    EXPECT_EQ(vote(4242, 1, std::nullopt), kErr);

    const auto checkIn = [](int pid) {
        APISetInfoAttend api;
        return resultOf(runTask(api.getData(QStringLiteral("데모청취자"), 1, pid, QStringLiteral("서울"), 1, QStringLiteral("demo"), kDemo)));
    };
    // A missing answer falls back to a default record, so this always yields a number that can be
    // compared.
    const auto myCount = [] {
        APIGetInfoAttendMyCnt api;
        return runTask(api.getModels(1007, kDemo)).value_or(ModelAttendMyRank()).myAttendCnt;
    };
    // Programme 1007 is used because the demo member has not attended it yet, so the count starts
    // at 0 and grows by the test's own check-ins.
    EXPECT_EQ(myCount(), 0);
    EXPECT_EQ(checkIn(1007), kSuc);
    EXPECT_EQ(checkIn(1007), kDup);
    EXPECT_EQ(checkIn(9999), kErr);
    EXPECT_EQ(myCount(), 1);
    // Moves the servers' clock to the next day at the same time. The check-in that was a duplicate
    // a moment ago counts again.
    now = now.addDays(1);
    EXPECT_EQ(checkIn(1007), kSuc);
    EXPECT_EQ(myCount(), 2);
    APIGetInfoAttendTop100 top;
    const QList<ModelAttendUserRank> ranks = runTask(top.getModels(1007));
    // Looks for exactly one row with both days on it: two rows of one day each, or a second row
    // for the member, would fail here.
    EXPECT_EQ(std::count_if(ranks.cbegin(), ranks.cend(), [](const ModelAttendUserRank &r) { return r.userID == QStringLiteral("demo") && r.attendCnt == 2; }), 1);
    APIGetInfoAttendProgAll all;
    const QList<ModelMyAttend> mine = runTask(all.getList(kDemo));
    // The same total in the member's own overview, where the programme number is a text.
    EXPECT_EQ(std::count_if(mine.cbegin(), mine.cend(), [](const ModelMyAttend &a) { return a.pid == QStringLiteral("1007") && a.attendCnt == 2; }), 1);
}

// The demo member has attended the programme on air in the morning: its ranking shows the
// member's own row, and the member's count answers it.
TEST_F(StandinStateTest, TheDemoMemberHasItsOwnRowInTheMorningProgrammesRanking)
{
    start();
    APIGetInfoAttendMyCnt mine;
    // Read without a check-in first, so the count above 0 comes from the data.
    const std::optional<ModelAttendMyRank> rank = runTask(mine.getModels(1006, kDemo));
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->myInfoExist, 1);
    EXPECT_GT(rank->myAttendCnt, 0);
    EXPECT_EQ(rank->myUserID, QStringLiteral("demo"));
    APIGetInfoAttendTop100 top;
    const QList<ModelAttendUserRank> ranks = runTask(top.getModels(1006));
    // The ranking and the member's own count are two answers about the same attendance. They must
    // agree on the number, and the member may stand in the ranking just once.
    EXPECT_EQ(std::count_if(ranks.cbegin(), ranks.cend(),
                            [&](const ModelAttendUserRank &r) { return r.userID == QStringLiteral("demo") && r.attendCnt == rank->myAttendCnt; }),
              1);
}

TEST_F(StandinStateTest, MyPageDataIsTheSignedInMembersOwn)
{
    start();
    APIWriteCSQuestion write;
    // The text of the question comes before its title here. It is written before the lists are
    // read, so the other member has exactly one entry anywhere: this question.
    EXPECT_EQ(runTask(write.getModel(100, QStringLiteral("PC"), 10, QStringLiteral("소리가 작아요"), QStringLiteral("음량"), kOther)).result, kSuc);

    // The demo member's lists come from the data files; another member's hold only what it
    // wrote.
    const std::pair<const char *, std::function<qsizetype(int)>> lists[] = {
        {"texts", [](int userNo) { APIGetInfoMyText api; return runTask(api.getList(userNo)).size(); }},
        {"replies", [](int userNo) { APIGetInfoMyReply api; return runTask(api.getList(userNo)).size(); }},
        {"hidden users", [](int userNo) { APIGetInfoMyHideUser api; return runTask(api.getList(userNo)).size(); }},
        {"liked songs", [](int userNo) { APIGetInfoMySongList api; return runTask(api.getList(userNo)).size(); }},
        {"liked podcasts", [](int userNo) { APIGetInfoMyPodcastList api; return runTask(api.getList(userNo)).size(); }},
        {"programmes", [](int userNo) { APIGetInfoSubscribeProg api; return runTask(api.getList(userNo)).size(); }},
        {"podcasts", [](int userNo) { APIGetInfoSubscribePodcast api; return runTask(api.getList(userNo)).size(); }},
        {"attendance", [](int userNo) { APIGetInfoAttendProgAll api; return runTask(api.getList(userNo)).size(); }},
        {"questions", [](int userNo) { APIGetInfoCSMyQuestion api; return runTask(api.getList(userNo)).size(); }},
    };
    // Every list is asked for both members. One that ignored the member's number would show the
    // demo member's entries to the other, and fail the expected 0 or 1.
    for (const auto &[name, size] : lists) {
        SCOPED_TRACE(name);
        EXPECT_GT(size(kDemo), 0);
        EXPECT_EQ(size(kOther), std::string(name) == "questions" ? 1 : 0);
    }

    APIGetInfoCSMyQuestion questions;
    const ModelCSQuestion asked = runTask(questions.getList(kOther)).first();
    EXPECT_EQ(asked.title, QStringLiteral("음량"));
    // The stored question is the member's text followed by a block of device details. Only its
    // beginning is compared, as the rest depends on the device.
    EXPECT_TRUE(asked.question.startsWith(QStringLiteral("소리가 작아요\n\n##########UserInfo##########\ndeviceType: 3")));
    const auto remove = [&](int userNo) {
        APIDelCSQuestion api;
        return runTask(api.getModel(asked.itemID, userNo)).result;
    };
    // The refusal is checked while the question still exists, so the error is about whose question
    // it is. The last removal fails because the question is gone.
    EXPECT_EQ(remove(kDemo), kErr);
    EXPECT_EQ(remove(kOther), kSuc);
    EXPECT_EQ(remove(kOther), kErr);
}

TEST(StandinFaultOptions, AcceptTheirFormsOnly)
{
    // A fault is a target, "=" and a mode. The target is a path beginning with "/", "socket" or
    // "media", and each kind of target takes its own modes: drop-mid-frame fits the socket and not
    // a path, hang the reverse. A late fault may carry a number of milliseconds, which must not be
    // negative, and break needs a length, for which both 0 and 4501 are refused.
    const std::pair<const char *, bool> options[] = {
        {"/50/01/InfoCache_Chat.asp=slow", true},
        {"/50/01/InfoCache_Chat.asp=hang", true},
        {"/50/01/AppInfo_Check.asp=broken-json", true},
        {"/50/04/Write_Chat.asp=lost", true},
        {"/50/04/Write_Chat.asp=late", true},
        {"socket=lost", false},
        {"socket=drop-mid-frame", true},
        {"/50/01/InfoCache_Chat.asp=drop-mid-frame", false},
        {"socket=hang", false},
        {"InfoCache_Chat.asp=slow", false},
        {"/50/01/InfoCache_Chat.asp", false},
        {"=slow", false},
        {"media=wrap", true},
        {"/50/04/Write_Chat.asp=late:12000", true},
        {"/50/04/Write_Chat.asp=late:soon", false},
        {"/50/04/Write_Chat.asp=late:-1", false},
        {"media=loop", false},
        {"media=break-5", true},
        {"media=break-300", true},
        {"media=break-0", false},
        {"media=break-4501", false},
        {"media=break-x", false},
        {"media=break", false},
    };
    for (const auto &[option, valid] : options) {
        // A new object for each option, so none is judged beside one accepted earlier.
        StandinFaults faults;
        QString error;
        EXPECT_EQ(faults.add(QLatin1String(option), &error), valid) << option;
        // The error text is filled in exactly when the option is refused, so a caller has
        // something to show for it.
        EXPECT_EQ(error.isEmpty(), valid) << option;
    }
}

TEST(StandinLiveStreams, TheWrappingPlaylistHoldsSixSegmentsWithADiscontinuityAtEachWrapAndNoEnd)
{
    // At 100 s the newest complete segment is 49: the window is 44 to 49, and the loop of
    // five segments starts over at 45.
    const QString text = QString::fromLatin1(StandinLiveStreams::playlist(100000, false, true));
    // With segments of two seconds, 100 s make 50 complete ones, numbered 0 to 49. The loop starts
    // over at 5, 10, ... 40 before the window, which are the 8 discontinuities a player is told
    // have gone by; the one at 45 is still listed.
    EXPECT_TRUE(text.contains(QStringLiteral("#EXT-X-MEDIA-SEQUENCE:44\n#EXT-X-DISCONTINUITY-SEQUENCE:8\n"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("#EXTINF:")), 6);
    EXPECT_TRUE(text.contains(QStringLiteral("media_44.ts\n#EXT-X-DISCONTINUITY\n#EXTINF:2.000,\nmedia_45.ts")));
    // The line break in the searched text matters: without it the DISCONTINUITY-SEQUENCE tag would
    // need telling apart from the break itself.
    EXPECT_EQ(text.count(QStringLiteral("#EXT-X-DISCONTINUITY\n")), 1);
    EXPECT_TRUE(text.endsWith(QStringLiteral("media_49.ts\n")));
    // An end marker would tell a player that the stream is over, and it would stop asking for new
    // segments.
    EXPECT_FALSE(text.contains(QStringLiteral("ENDLIST")));
    // Two seconds on, the window starts at the wrap: that tag has left with the segment
    // before it, and the next wrap has come in.
    const QString later = QString::fromLatin1(StandinLiveStreams::playlist(102000, false, true));
    // One more segment moves the window to 45 to 50. The count of passed wraps grows to 9 in the
    // same step in which the tag before 45 goes, so players can keep matching segments across
    // reloads.
    EXPECT_TRUE(later.contains(QStringLiteral("#EXT-X-MEDIA-SEQUENCE:45\n#EXT-X-DISCONTINUITY-SEQUENCE:9\n#EXTINF"))) << later.toStdString();
    EXPECT_EQ(later.count(QStringLiteral("#EXT-X-DISCONTINUITY\n")), 1);
    EXPECT_TRUE(later.contains(QStringLiteral("#EXT-X-DISCONTINUITY\n#EXTINF:2.000,\nmedia_50.ts")));
    // Without the shape: thirty seconds, no discontinuities.
    const QString plain = QString::fromLatin1(StandinLiveStreams::playlist(100000, false));
    // Fifteen segments of two seconds, the numbers 35 to 49.
    EXPECT_EQ(plain.count(QStringLiteral("#EXTINF:")), 15);
    EXPECT_FALSE(plain.contains(QStringLiteral("DISCONTINUITY")));
}

TEST(StandinLiveStreams, TheBreakingPlaylistsMarkABreakBeforeEveryRunFromTheAnchor)
{
    // At 100 s the plain window is 35 to 49; with runs of 5 from 43, breaks come before 38,
    // 43 and 48, and the 7 before 35 (at 33, 28, ...) have left it.
    const QString text = QString::fromLatin1(StandinLiveStreams::playlist(100000, false, false, 5, 43));
    EXPECT_TRUE(text.contains(QStringLiteral("#EXT-X-MEDIA-SEQUENCE:35\n#EXT-X-DISCONTINUITY-SEQUENCE:6\n"))) << text.toStdString();
    // The breaks leave the window as it is: fifteen segments, as in the plain playlist.
    EXPECT_EQ(text.count(QStringLiteral("#EXTINF:")), 15);
    EXPECT_EQ(text.count(QStringLiteral("#EXT-X-DISCONTINUITY\n")), 3);
    // The anchor 43 is itself the start of a run, and the others lie whole runs of 5 away from it
    // on both sides: 43 - 5 = 38 and 43 + 5 = 48. Each tag must stand directly before its segment.
    for (const char *sequence : {"38", "43", "48"})
        EXPECT_TRUE(text.contains(QStringLiteral("#EXT-X-DISCONTINUITY\n#EXTINF:2.000,\nmedia_%1.ts").arg(QLatin1String(sequence)))) << sequence;
    // Runs of ten minutes: one break in the window, and the time-shift form has the same.
    const QString rare = QString::fromLatin1(StandinLiveStreams::playlist(100000, false, false, 300, 43));
    // 300 segments of two seconds are ten minutes. From 43 the next break would be at 343, far
    // beyond the newest segment, 49, so the one at the anchor is alone.
    EXPECT_EQ(rare.count(QStringLiteral("#EXT-X-DISCONTINUITY\n")), 1);
    EXPECT_TRUE(rare.contains(QStringLiteral("#EXT-X-DISCONTINUITY\n#EXTINF:2.000,\nmedia_43.ts")));
    const QString dvr = QString::fromLatin1(StandinLiveStreams::playlist(100000, true, false, 300, 43));
    EXPECT_TRUE(dvr.contains(QStringLiteral("#EXT-X-DISCONTINUITY\n#EXTINF:2.000,\nmedia_43.ts")));
}

TEST_F(StandinStateTest, FaultsChangeOnlyTheirPaths)
{
    // Three paths and the socket get a fault each, all on the same servers, so the checks also
    // show that the faults do not get in each other's way.
    start({QStringLiteral("/50/01/InfoCache_OnAirSong.asp=slow"), QStringLiteral("/50/01/InfoCache_Poll.asp=hang"),
           QStringLiteral("/50/01/AppInfo_Check.asp=broken-json"), QStringLiteral("socket=drop-mid-frame")});
    const QList<std::pair<QString, QString>> channel{{"ch", "0"}};
    const fakes::FakeReply slow = raw(QStringLiteral("appData"), QStringLiteral("/50/01/InfoCache_OnAirSong.asp"), channel);
    EXPECT_GT(slow.delayMs, 5000); // after the application has stopped waiting
    // A slow answer is a complete one that comes late: its body is still the song on air.
    EXPECT_FALSE(QJsonDocument::fromJson(slow.body).object().isEmpty());
    EXPECT_EQ(raw(QStringLiteral("appData"), QStringLiteral("/50/01/InfoCache_Poll.asp"), channel).kind, fakes::FakeReply::Kind::NeverAnswer);
    // A path without a fault, asked on the same servers, is answered normally and without delay.
    const fakes::FakeReply plain = raw(QStringLiteral("appData"), QStringLiteral("/50/01/InfoCache_New.asp"), channel);
    EXPECT_EQ(plain.delayMs, 0);
    EXPECT_EQ(plain.kind, fakes::FakeReply::Kind::Respond);
    APIAppInfo appInfo;
    // Goes over the network through the endpoint class, to show what the application makes of a
    // body it cannot parse: a failure marked as an invalid response, not as a lost connection.
    const APIResponse<QJsonObject> broken = runTask(appInfo.getData());
    EXPECT_FALSE(broken.success);
    EXPECT_EQ(broken.errorType, APIErrorType::invalidResponse);

    // The socket server answers a time code whole, and cuts a data reply (the song on air)
    // after its length, in the middle of its payload, and closes.
    EXPECT_GT(socketTimeCode(0xFF, 0), 0);
    bool closed = false;
    // Four zero bytes ask for the song on air on channel 0. 65536 bytes is more than the reply can
    // bring, so the exchange lasts until the server closes.
    const QByteArray cut = socketExchange(QByteArray(4, '\0'), 1 << 16, &closed);
    EXPECT_TRUE(closed);
    // The length sits in bytes 4 and 5, so at least six bytes must be there before it is read.
    ASSERT_GE(cut.size(), 6);
    // A whole reply is six bytes of header and as many more as the length says. With a length of
    // 100 that would be 106 bytes, so fewer than 106 shows that the payload was cut.
    EXPECT_LT(cut.size(), 6 + qFromBigEndian<quint16>(cut.constData() + 4));
}

// A post's fault: slow, it is carried out at once and only its answer comes late; lost, it is
// never carried out and the connection closes unanswered; late, it is carried out after the
// application stopped waiting and never answered. The list it goes to shows which, for every
// kind of post.
TEST_F(StandinStateTest, APostIsMadeAsItsFaultSays)
{
    struct Case
    {
        const char *name;
        QString server, write;
        // The fields of the write, handed over as the query of a request in process.
        QList<std::pair<QString, QString>> posted;
        // Where the written text has to turn up, with the query that selects the right list.
        QString list;
        QList<std::pair<QString, QString>> listQuery;
    };
    const QString user = QString::number(kDemo);
    // Looked for as plain text in the answers, so one check serves lists of quite different
    // shapes. It must therefore not occur in the data files.
    const QString text = QStringLiteral("늦게 답하는 글");
    const Case cases[] = {
        {"chat line", QStringLiteral("appData"), QStringLiteral("/50/04/Write_Chat.asp"), {{"userNo", user}, {"ch", "0"}, {"pid", "1006"}, {"talkType", "0"}, {"talkText", text}}, QStringLiteral("/50/01/GetInfo_Chat.asp"), {{"ch", "0"}, {"pid", "1006"}}},
        {"to-DJ text", QStringLiteral("appData"), QStringLiteral("/50/07/Write_ToDJ_Item.asp"), {{"userNo", user}, {"pid", "1006"}, {"textType", "0"}, {"title", "제목"}, {"comment", text}}, QStringLiteral("/50/08/GetInfo_MyText.asp"), {{"userNo", user}}},
        {"question", QStringLiteral("memberService"), QStringLiteral("/mobile/cs/SetInfo_CS.asp"), {{"userNo", user}, {"title", "제목"}, {"question", text}}, QStringLiteral("/mobile/cs/GetInfo_CS.asp"), {{"userNo", user}}},
        {"photo reply", QStringLiteral("appData"), QStringLiteral("/50/06/Write_FromDJ_Photo_Reply.asp"), {{"userNo", user}, {"photoID", "503"}, {"pid", "1006"}, {"comment", text}}, QStringLiteral("/50/06/GetInfo_FromDJ_Photo_Reply.asp"), {{"photoID", "503"}}},
    };
    struct Fault
    {
        const char *mode;
        fakes::FakeReply::Kind reply;
        // Whether the text is in its list right after the write, and again after the wait. The two
        // together tell the modes apart: slow is listed both times, lost neither time, and late
        // only the second.
        bool listedAtOnce, listedLater;
    };
    const Fault faults[] = {
        {"slow", fakes::FakeReply::Kind::Respond, true, true},
        {"lost", fakes::FakeReply::Kind::CloseWithoutAnswer, false, false},
        {"late", fakes::FakeReply::Kind::NeverAnswer, false, true},
    };
    // Shortens the delay of a late write for the test. The wait below is twice as long, 600 ms,
    // and keeps the event loop running, so that work put off in this process can be done
    // meanwhile.
    constexpr int kLateMs = 300;
    for (const Fault &fault : faults) {
        SCOPED_TRACE(fault.mode);
        StandinFaults parsed;
        for (const Case &c : cases)
            ASSERT_TRUE(parsed.add(c.write + QLatin1Char('=') + QLatin1String(fault.mode), nullptr));
        parsed.setLateMs(kLateMs);
        // Each fault on a stand-in of its own: what one wrote is in no other's lists.
        StandinServers servers{kData, QStringLiteral(DOD_STANDIN_MEDIA_DIR)};
        // Faults and clock are set before the start, in the same order as in the fixture. The
        // fixture's own servers are not started in this test.
        servers.setFaults(parsed);
        servers.setClock([this] { return now; });
        ASSERT_TRUE(servers.start({}, nullptr));
        // Does what the fixture's raw() does, but asks the servers of this round.
        const auto answer = [&servers](const QString &server, const QString &path, const QList<std::pair<QString, QString>> &query) {
            fakes::RecordedRequest request;
            request.method = QStringLiteral("GET");
            request.path = path;
            request.query = query;
            return servers.answer(server, request);
        };
        const auto listed = [&](const Case &c) {
            const fakes::FakeReply reply = answer(c.server, c.list, c.listQuery);
            // The list is on a path without a fault, so it must answer at once; otherwise it could
            // not show the state right after the write.
            EXPECT_EQ(reply.delayMs, 0);
            return QString::fromUtf8(reply.body).contains(text);
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            const fakes::FakeReply written = answer(c.server, c.write, c.posted);
            EXPECT_EQ(written.kind, fault.reply);
            // Only a reply that is really sent has a delay and a body worth checking. Its body
            // reports success although it comes too late for the application to read.
            if (written.kind == fakes::FakeReply::Kind::Respond) {
                EXPECT_GT(written.delayMs, 5000); // after the application has stopped waiting
                EXPECT_TRUE(QString::fromUtf8(written.body).contains(kSuc)) << written.body.toStdString();
            }
            EXPECT_EQ(listed(c), fault.listedAtOnce);
        }
        // Long enough for a late write to be carried out.
        QTest::qWait(kLateMs * 2);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(listed(c), fault.listedLater);
        }
    }
}

// A lost write of the member's state never reaches the stand-in's data: its connection closes
// unanswered, and the list it would change stays as it was.
TEST_F(StandinStateTest, ALostWriteIsNeitherMadeNorAnswered)
{
    struct Case
    {
        const char *name;
        QString write;
        QList<std::pair<QString, QString>> sent;
        QString list;
        QList<std::pair<QString, QString>> listQuery;
    };
    const QString user = QString::number(kDemo);
    const Case cases[] = {
        {"attendance", QStringLiteral("/50/05/SetInfo_Attend.asp"), {{"pid", "1006"}, {"userNo", user}}, QStringLiteral("/50/05/GetInfo_Attend_My_Cnt.asp"), {{"pid", "1006"}, {"userNo", user}}},
        {"hidden user", QStringLiteral("/50/08/SetInfo_HideUser.asp"), {{"userNo", user}, {"hideUserNo", "4321"}}, QStringLiteral("/50/08/GetInfo_HideUser.asp"), {{"userNo", user}}},
    };
    // One start carries the faults of all the cases, each bound to its own write path; the lists
    // are left without a fault.
    QStringList faults;
    for (const Case &c : cases)
        faults.append(c.write + QStringLiteral("=lost"));
    start(faults);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is kept byte for byte. The clock stands still during the test, so an
        // unchanged list has no reason to answer differently.
        const QByteArray before = raw(QStringLiteral("appData"), c.list, c.listQuery).body;
        EXPECT_EQ(raw(QStringLiteral("appData"), c.write, c.sent).kind, fakes::FakeReply::Kind::CloseWithoutAnswer);
        EXPECT_EQ(raw(QStringLiteral("appData"), c.list, c.listQuery).body, before);
    }
}

// The option of the binary reaches its servers; a fault of another form stops it at once.
TEST(StandinBinary, TakesFaultsFromTheCommandLine)
{
    QProcess refused;
    // "slow" is a mode for paths, not for the socket. The binary must end by itself with exit code
    // 2 and not start serving without the fault.
    refused.start(QStringLiteral(DOD_STANDIN_BINARY), {QStringLiteral("--faults"), QStringLiteral("socket=slow")});
    ASSERT_TRUE(refused.waitForFinished(testing_support::scaledLimitMs(10000)));
    EXPECT_EQ(refused.exitCode(), 2);

    // This test has no fixture, so it does the same clearing and setting up itself before it uses
    // an endpoint class.
    AuthManager::resetForTesting();
    APIBase::resetDefaultHttpHeaderForTesting();
    AuthManager::initializeDevice();
    QTemporaryDir dir;
    const QString configPath = dir.filePath(QStringLiteral("config.json"));
    testing_support::StandinProcess standin;
    ASSERT_TRUE(standin.start(QStringLiteral(DOD_STANDIN_BINARY), configPath,
                              {QStringLiteral("--faults"), QStringLiteral("/50/01/AppInfo_Check.asp=broken-json")}, 10000));
    QFile file(configPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    testing_support::ScopedConfig config(platform::AppConfig::fromJson(file.readAll()));
    APIAppInfo appInfo;
    // The same outcome as with the fault set in process, which shows that the option went from the
    // command line to the running server.
    EXPECT_EQ(runTask(appInfo.getData()).errorType, APIErrorType::invalidResponse);
}

} // namespace
