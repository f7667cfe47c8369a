/*
 * Checks how the chat manager builds the list of lines a listener sees and when it holds a
 * connection for new ones. Replies come in directly through onReceiveChatData, by HTTP polling or
 * over a socket; they are merged into the board, or into a waiting list while the listener reads
 * older lines. Programme, region and live changes decide whether a stream is registered with the
 * polling or the socket manager. The fixture wires a chat manager to real managers and a signed-in
 * member on fake servers. Timers follow virtual time while server answers are waited for, so most
 * network steps first advance the clock and then wait for a visible result.
 */
#include "app/apis/api_write_chat.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_cache_data_api.h"
#include "app/managers/manager_chat_info.h"
#include "app/managers/manager_socket.h"
#include "app/models/model_program.h"
#include "app/sockets/socket_chat_update.h"
#include "testkit/fake_socket_server.h"
#include "tests/app/managers/personal_data_fixture.h"
#include "tests/app/sockets/socket_test.h"

#include <QJsonArray>
#include <QScopeGuard>

using namespace personal_data_testing;
using fakes::FakeReply;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

const QString kPollChat = QStringLiteral("/50/01/InfoCache_Chat.asp");
const QString kFirstLines = QStringLiteral("/50/01/GetInfo_Chat.asp");
// Every line with whisper 1 carries this text, so one search of the log shows whether a secret
// line was written there.
const QString kSecretText = QStringLiteral("DJ님께만 드리는 비밀 이야기예요");
constexpr int kOnair = 2101;
// Lines with this user number count as the listener's own, since SetUp gives it to AuthManager.
constexpr int kMe = 10001;

// Builds one line as the server sends it. The display name follows the user number and the text
// follows the id, except for a whisper, which carries the secret text; talk(2) is thus an ordinary
// line of user 2003 with id 2.
QJsonObject talk(qint64 id, int userNo = 2003, const QString &userID = QStringLiteral("morning"), int whisper = 0)
{
    return QJsonObject{
        {QStringLiteral("talkID"), id},
        {QStringLiteral("userNo"), userNo},
        {QStringLiteral("userID"), userID},
        {QStringLiteral("dispName"), QStringLiteral("청취자%1").arg(userNo)},
        {QStringLiteral("talkType"), 0},
        {QStringLiteral("whisper"), whisper},
        {QStringLiteral("talkText"), whisper == 1 ? kSecretText : QStringLiteral("줄 %1").arg(id)},
        {QStringLiteral("regTime"), QStringLiteral("09:05")},
    };
}

QJsonObject secret(qint64 id, int userNo)
{
    return talk(id, userNo, QStringLiteral("u%1").arg(userNo), 1);
}

// Keeps the lines in the order given. The tests list the newest first, which is also the order
// expected on the board.
QJsonObject reply(int pid, const QList<QJsonObject> &lines)
{
    QJsonArray list;
    for (const QJsonObject &line : lines)
        list.append(line);
    return QJsonObject{{QStringLiteral("PID"), pid}, {QStringLiteral("Talk"), list}};
}

QByteArray body(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// An urbanLocal of 1 makes the programme regional, so the region goes into its connection; with 0
// the station asked for is 0, whatever region is passed.
ModelProgram chatProgram(int pid, int urbanLocal = 0)
{
    ModelProgram p;
    p.pid = pid;
    p.urbanLocal = urbanLocal;
    return p;
}

// Reduces lines to their ids, so one comparison covers which lines are there and their order.
QList<qint64> ids(const QList<ChatInfo> &lines)
{
    QList<qint64> out;
    for (const ChatInfo &line : lines)
        out.append(line.talkID);
    return out;
}

// The demo member is signed in on the fake server with the stand-in's data; the chat polls
// over HTTP unless a test says otherwise.
class ChatServiceTest : public PersonalDataTest
{
protected:
    // The sign-in flag is stored before AuthManager is initialized, and the member's number, ID
    // and name are set after it, so these values stand whatever the initialization found.
    void SetUp() override
    {
        PersonalDataTest::SetUp();
        signIn(true);
        runTask(AuthManager::initialize());
        AuthManager::setUserNo(kMe);
        AuthManager::setUserID(QStringLiteral("demo"));
        AuthManager::setDispName(QStringLiteral("데모"));
        AppManager::setAppRunningState(AppRunningState::normal);
        AppManager::webOnlyChat = true;
    }
    void TearDown() override
    {
        // The chat manager was built on the fixture's managers and data, so it goes before the
        // base class takes its part down.
        chat.reset();
        PersonalDataTest::TearDown();
    }

    // The stored flag has the opposite sense: signing in writes false under signOut.
    void signIn(bool signedIn) { prefs->setBool(QStringLiteral("signOut"), !signedIn); }

    // Gives the test a new manager with an empty board. An earlier one is destroyed only after the
    // new one is built, and references to it are then invalid. The counter is not reset here, so a
    // test that counts notifications zeroes it itself.
    ChatInfoManager &makeChat()
    {
        chat = std::make_unique<ChatInfoManager>(
            polling, sockets, [] { return true; }, myData, settings);
        QObject::connect(chat.get(), &toolkit::ChangeNotifier::changed, [this] { ++notified; });
        return *chat;
    }

    CacheDataApiManager polling;
    SocketManager sockets;
    MyDataManager myData;
    AppSettingManager settings;
    // Declared after the managers it is built on, so it would also be destroyed before them
    // without the reset in TearDown.
    std::unique_ptr<ChatInfoManager> chat;
    int notified = 0;
};

// Feeds each case's replies in order to a new manager and compares both lists. A line that is
// filtered out must appear in neither, and dropping it must not cost the lines beside it.
TEST_F(ChatServiceTest, MergingKeepsOnlyWhatTheListenerMaySee)
{
    struct Case
    {
        const char *name;
        bool signedIn;
        bool scrollAwayAfterFirst; // the first reply of a programme always goes to the top
        QList<QJsonObject> batches;
        QList<qint64> board;
        QList<qint64> temp;
    };
    const QJsonObject noTalk{{QStringLiteral("PID"), 3000}};
    // The id is text where a number is expected. The word is searched for in the log at the end,
    // so a dropped line must not be quoted there.
    QJsonObject unreadable = talk(40);
    unreadable.insert(QStringLiteral("talkID"), QStringLiteral("forty"));
    QJsonObject unknownKind = talk(41);
    unknownKind.insert(QStringLiteral("talkType"), 5);
    const Case cases[] = {
        // clang-format off
        {"each reply stands above the older lines in its own order", true, false,
         {reply(kOnair, {talk(2), talk(1)}), reply(kOnair, {talk(4), talk(3)})}, {4, 3, 2, 1}, {}},
        {"repeated ids are shown once", true, false,
         {reply(kOnair, {talk(2), talk(1)}), reply(kOnair, {talk(3), talk(2), talk(1)})}, {3, 2, 1}, {}},
        {"other listeners' secret lines are dropped", true, false,
         {reply(kOnair, {secret(7, 2005), talk(6), secret(5, 2003)})}, {6}, {}},
        {"own lines this window did not add are shown while signed in", true, false,
         {reply(kOnair, {talk(9, kMe, QStringLiteral("demo")), secret(8, kMe), talk(7)})}, {9, 8, 7}, {}},
        {"lines without a member ID are dropped while signed out", false, false,
         {reply(kOnair, {talk(9, 0, QString()), talk(8, kMe, QStringLiteral("demo"))})}, {8}, {}},
        {"a reply for another programme empties the chat", true, false,
         {reply(kOnair, {talk(2), talk(1)}), reply(3000, {talk(4)})}, {}, {}},
        {"a reply without lines only moves the programme id", true, false,
         {reply(kOnair, {talk(1)}), noTalk}, {1}, {}},
        {"unreadable lines and unknown kinds are dropped alone", true, false,
         {reply(kOnair, {unreadable, unknownKind, talk(1)})}, {1}, {}},
        {"lines wait while the listener reads older ones", true, true,
         {reply(kOnair, {talk(2), talk(1)}), reply(kOnair, {talk(3), talk(2)}), reply(kOnair, {talk(4), talk(3)})}, {2, 1}, {4, 3}},
        // clang-format on
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the replies arrive, because own lines and lines without a member ID are
        // judged by the sign-in state.
        signIn(c.signedIn);
        ChatInfoManager &manager = makeChat();
        manager.onOnairProgramChanged(0, chatProgram(kOnair), 3);
        for (const QJsonObject &batch : c.batches) {
            manager.onReceiveChatData(batch);
            // Runs after every reply, so the first one still lands on the board. In the waiting
            // case the second reply adds only 3, as 2 is already on the board, and the third puts
            // 4 above it: the board stays 2, 1 and the waiting list becomes 4, 3.
            if (c.scrollAwayAfterFirst)
                manager.setIsScrollTop(false);
        }
        EXPECT_EQ(ids(manager.boardList()), c.board);
        EXPECT_EQ(ids(manager.tempList()), c.temp);
    }
    EXPECT_FALSE(log.contains(kSecretText));
    EXPECT_FALSE(log.contains(QStringLiteral("forty")));
}

// Covers the two ways back to the top: the listener asks for the waiting lines, or the first reply
// of a new programme arrives.
TEST_F(ChatServiceTest, HeldLinesJoinAboveAndANewProgrammeReturnsToTheTop)
{
    ChatInfoManager &manager = makeChat();
    manager.onOnairProgramChanged(0, chatProgram(kOnair), 3);
    manager.onReceiveChatData(reply(kOnair, {talk(2), talk(1)}));
    manager.setIsScrollTop(false);
    manager.onReceiveChatData(reply(kOnair, {talk(4), talk(3)}));
    // Lets notifications still pending from the replies run out before the counter is zeroed, so
    // that it counts only what clearTempList causes.
    time.advance(0);
    notified = 0;

    manager.clearTempList();
    EXPECT_EQ(ids(manager.boardList()), (QList<qint64>{4, 3, 2, 1}));
    EXPECT_TRUE(manager.isScrollTop());
    EXPECT_EQ(notified, 0); // after the frame
    time.advance(0);
    EXPECT_EQ(notified, 1);

    // The listener scrolls away; the programme changes under a reply with new lines.
    manager.setIsScrollTop(false);
    manager.onReceiveChatData(reply(kOnair, {talk(5)}));
    manager.onOnairProgramChanged(0, chatProgram(2102), 3);
    // The change of programme clears the board at once, without waiting for a reply.
    EXPECT_TRUE(manager.boardList().isEmpty());
    manager.setIsScrollTop(false);
    manager.onReceiveChatData(reply(2102, {talk(6)}));
    EXPECT_TRUE(log.contains(QStringLiteral("Program Change, Scroll Top Flag Init")));
    EXPECT_TRUE(manager.isScrollTop());
    EXPECT_EQ(ids(manager.boardList()), QList<qint64>{6});
}

// The initial load replaces what is shown, while a failed load or a long enough board leaves it
// alone.
TEST_F(ChatServiceTest, TheFirstLinesKeepOwnLinesAndLoadOnlyOnAShortBoard)
{
    ChatInfoManager &manager = makeChat();
    manager.onOnairProgramChanged(1, chatProgram(kOnair, 1), 4);
    server.route(kFirstLines, FakeReply::json(body(reply(kOnair, {talk(9, kMe, QStringLiteral("demo")), secret(8, kMe), secret(7, 2005),
                                                                  talk(6)}))));
    manager.onReceiveChatData(reply(kOnair, {talk(5)}));
    manager.setIsScrollTop(false);
    manager.onReceiveChatData(reply(kOnair, {talk(4)}));
    ASSERT_EQ(ids(manager.tempList()), QList<qint64>{4});

    runTask(manager.getInitBoardList());
    // The loaded lines take the place of both lists: 5 from the board and the waiting 4 are gone,
    // not merged below.
    EXPECT_EQ(ids(manager.boardList()), (QList<qint64>{9, 8, 6}));
    EXPECT_TRUE(manager.tempList().isEmpty());
    const fakes::RecordedRequest request = server.requestsTo(kFirstLines).last();
    EXPECT_EQ(request.queryValue(QStringLiteral("station")), QStringLiteral("4"));
    EXPECT_EQ(request.queryValue(QStringLiteral("ch")), QStringLiteral("1"));
    EXPECT_EQ(request.queryValue(QStringLiteral("pid")), QString::number(kOnair));
    EXPECT_EQ(manager.boardList().at(1).postType, ChatPostType::secret);

    // A failed load changes nothing; ten lines or more are not reloaded.
    server.route(kFirstLines, FakeReply::closeWithoutAnswer());
    runTask(manager.getInitBoardList());
    EXPECT_EQ(ids(manager.boardList()), (QList<qint64>{9, 8, 6}));
    QList<QJsonObject> ten;
    // Ids 110 down to 101, newest first, none of them on the board yet.
    for (int id = 110; id > 100; --id)
        ten.append(talk(id));
    manager.onReceiveChatData(reply(kOnair, ten));
    // Brings the ten lines to the board even if they were held back, which makes 3 + 10 = 13
    // lines.
    manager.clearTempList();
    ASSERT_EQ(manager.boardList().size(), 13);
    // The earlier loads have already left requests, so the count is compared before and after the
    // call.
    const qsizetype asked = server.requestsTo(kFirstLines).size();
    runTask(manager.getInitBoardList());
    EXPECT_EQ(server.requestsTo(kFirstLines).size(), asked);
}

// Follows the polled connection through programme, region and live changes. An empty board after a
// change marks a new connection, and lines still standing show that the old one was kept or merely
// dropped.
TEST_F(ChatServiceTest, TheProgrammeAndLiveRulesConnectThePolledStream)
{
    ChatInfoManager &manager = makeChat();
    EXPECT_TRUE(manager.isWebOnly());
    server.route(kPollChat, FakeReply::json(body(reply(kOnair, {talk(2), secret(1, 2005)}))));

    manager.onOnairProgramChanged(1, chatProgram(kOnair), 4); // nationwide: region 0
    ASSERT_TRUE(manager.isConnected());
    ASSERT_EQ(polling.cacheDataApis().size(), 1u);
    EXPECT_EQ(polling.cacheDataApis().front()->ch, 1);
    EXPECT_EQ(polling.cacheDataApis().front()->station, 0);
    time.advance(1000);
    // The advance starts the tick, but the answer comes from the fake server and has to be waited
    // for. Waiting for the end of the tick as well lets the changes below act on the registered
    // streams at once.
    ASSERT_TRUE(waitUntil([&] { return !manager.boardList().isEmpty() && !polling.isTickRunning(); }));
    EXPECT_EQ(ids(manager.boardList()), QList<qint64>{2});
    EXPECT_EQ(server.requestsTo(kPollChat).last().queryValue(QStringLiteral("station")), QStringLiteral("0"));

    // Same programme, other region: only a regional programme reconnects.
    manager.onOnairProgramChanged(1, chatProgram(kOnair), 5);
    EXPECT_EQ(ids(manager.boardList()), QList<qint64>{2});
    // The programme id is the same, but it is now regional, so region 5 counts: the board empties
    // and fills again from the next poll.
    manager.onOnairProgramChanged(1, chatProgram(kOnair, 1), 5);
    EXPECT_TRUE(manager.boardList().isEmpty());
    EXPECT_EQ(manager.currentStationIndex(), 5);
    time.advance(1000);
    ASSERT_TRUE(waitUntil([&] { return !manager.boardList().isEmpty(); }));

    // Behind live the stream goes and the lines stay; live again it comes back.
    manager.onIsLiveChanged(false, 1, 5);
    EXPECT_FALSE(manager.isConnected());
    EXPECT_EQ(ids(manager.boardList()), QList<qint64>{2});
    // Being live is not enough. A channel of -1 opens no stream, and neither does the init state
    // below.
    manager.onIsLiveChanged(true, -1, 5);
    EXPECT_FALSE(manager.isConnected());
    AppManager::setAppRunningState(AppRunningState::init);
    manager.onIsLiveChanged(true, 1, 5);
    EXPECT_FALSE(manager.isConnected());
    AppManager::setAppRunningState(AppRunningState::background);
    // The background state, unlike init, does not prevent the connection.
    manager.onIsLiveChanged(true, 1, 5);
    EXPECT_TRUE(manager.isConnected());
    EXPECT_EQ(manager.pid(), kOnair);
    // Coming back to live starts with an empty board, although the programme id is still known.
    EXPECT_TRUE(manager.boardList().isEmpty());
}

// Without a server address the socket way registers nothing. With one, the lines come over the
// socket, and when the connection fails a single HTTP request stands in for it.
TEST_F(ChatServiceTest, TheSocketWayNeedsAnAddressAndFallsBackToOneRequest)
{
    AppManager::webOnlyChat = false;
    ChatInfoManager &manager = makeChat();
    EXPECT_FALSE(manager.isWebOnly());
    manager.onOnairProgramChanged(2, chatProgram(kOnair), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("serverIP IS EMPTY")));
    EXPECT_FALSE(manager.isConnected());

    fakes::FakeSocketServer socketServer;
    ASSERT_TRUE(socketServer.listen());
    platform::AppConfig settingsWithSocket = testing_support::ScopedConfig::allAt(server.origin());
    // The port is known only once the fake socket server listens, so the configuration is made
    // anew here and put in place before the chat connects.
    settingsWithSocket.socketPort = socketServer.port();
    config.emplace(settingsWithSocket);
    // The stream is stored for region 0 and channel 2, the same pair the listener is expected to
    // carry, since the programme is not regional.
    socketServer.setStream(0xFE, 0, 2, 7, body(reply(kOnair, {talk(3), secret(2, 2005)})));
    sockets.setServerIP(QStringLiteral("127.0.0.1"));

    // The address was set after the first attempt. Going to another programme and back makes both
    // calls real changes, and only one listener may be left after them.
    manager.onOnairProgramChanged(2, chatProgram(2102), 0);
    manager.onOnairProgramChanged(2, chatProgram(kOnair), 0);
    ASSERT_TRUE(manager.isConnected());
    ASSERT_EQ(sockets.sockets().size(), 1u);
    // Refers to the socket held by the manager's entry, so it may be used only while that entry is
    // registered.
    SocketBase &listener = *sockets.sockets().front()->socket;
    EXPECT_EQ(listener.typeName(), QStringLiteral("SocketChatUpdate"));
    EXPECT_EQ(listener.ch(), 2);
    EXPECT_EQ(listener.station(), 0);

    time.advance(1000);
    ASSERT_TRUE(waitUntil([&] { return !manager.boardList().isEmpty(); }));
    EXPECT_EQ(ids(manager.boardList()), QList<qint64>{3});

    server.route(kPollChat, FakeReply::json(body(reply(kOnair, {talk(4), talk(3)}))));
    // onFail() returns the stored handler and the second pair of parentheses runs it, which plays
    // a failed connection without waiting for a timeout.
    runTask(listener.onFail()());
    EXPECT_TRUE(log.contains(QStringLiteral("SocketConnectTimeOut")));
    // The fallback reply goes through the same merge: 4 is placed above and the repeated 3 is
    // dropped.
    EXPECT_EQ(ids(manager.boardList()), (QList<qint64>{4, 3}));
    EXPECT_EQ(server.requestsTo(kPollChat).size(), 1);
    EXPECT_FALSE(log.contains(kSecretText));

    manager.onIsLiveChanged(false, 2, 0);
    EXPECT_FALSE(manager.isConnected());
}

// A new region replaces the chat's listener when its running check ends; the connection of
// that check still ends with the close command, although its listener goes at once.
TEST_F(ChatServiceTest, ARegionChangeDuringACheckStillClosesItsConnection)
{
    AppManager::webOnlyChat = false;
    fakes::FakeSocketServer socketServer;
    ASSERT_TRUE(socketServer.listen());
    // Puts the fake server's delays on the virtual scheduler. Its data then comes only when the
    // test advances the clock, which leaves time to change the region in the middle of a check.
    socketServer.setDeferrer([](int ms, QObject *context, std::function<void()> fn) {
        platform::scheduler().singleShot(ms, std::move(fn), context).detach();
    });
    socketServer.setDataScript({.delayMs = 500});
    socketServer.setStream(0xFE, 3, 1, 7, body(reply(kOnair, {talk(3)})));
    platform::AppConfig settingsWithSocket = testing_support::ScopedConfig::allAt(server.origin());
    settingsWithSocket.socketPort = socketServer.port();
    config.emplace(settingsWithSocket);
    sockets.setServerIP(QStringLiteral("127.0.0.1"));
    ChatInfoManager &manager = makeChat();
    // The programme is regional, so the listener asks for region 3, where the stream is stored.
    manager.onOnairProgramChanged(1, chatProgram(kOnair, 1), 3);

    time.advance(1000);
    ASSERT_TRUE(waitUntil([&] { return socketServer.messages().size() == 2; })); // the data is asked for
    // The check for region 3 is still waiting for its data, so the listener for region 5 cannot
    // take over yet.
    manager.onOnairProgramChanged(1, chatProgram(kOnair, 1), 5);
    time.advance(500); // the data comes, the check ends and the new listener takes over
    ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("add new Socket [c (10s) SocketChatUpdate ch:1 station:5]")); }));
    EXPECT_TRUE(waitUntil([&] { return socketServer.openConnectionCount() == 0; }));
    // The first two messages end in 3 and 1, the old region and channel, and the last one is the
    // close command. The lengths are given because the data begins with a zero byte, at which a
    // plain C string would end.
    EXPECT_EQ(socketServer.messages(),
              (QList<QByteArray>{QByteArray("\x00\xFE\x03\x01", 4), QByteArray("\x00\x01\x03\x01", 4), QByteArray("\x00\xF0", 2)}));
}

// Repeated live notifications must not connect again while the first addition is still waiting for
// the tick to end, since every new connection would empty the board.
TEST_F(ChatServiceTest, PlayerNotificationsDuringABusyTickConnectOnceAndKeepTheLines)
{
    AppManager::webOnlyChat = false;
    ChatInfoManager &manager = makeChat();
    sockets.setServerIP(QStringLiteral("127.0.0.1"));
    // Every check waits 3 s for a connection that never opens, so a running tick stays busy.
    SocketConnection::installFactory([] { return new ScriptedConnection(false); });
    // Restores the factory even when an ASSERT leaves the test early, so later tests do not get
    // the scripted connections.
    const auto restoreConnections = qScopeGuard([] { SocketConnection::installFactory({}); });
    manager.onOnairProgramChanged(1, chatProgram(kOnair), 0);
    manager.onIsLiveChanged(false, 1, 0); // playback behind live
    time.advance(1000);
    // The tick is busy although the listener was told to go before its first check.
    ASSERT_TRUE(sockets.isTickRunning());

    // Back to live while the tick runs; the player notifies every 200 ms meanwhile.
    log.clear();
    // Virtual time does not move in this loop, so all fifteen notifications fall within the same
    // busy tick.
    for (int notification = 0; notification < 15; ++notification) {
        manager.onIsLiveChanged(true, 1, 0);
        EXPECT_TRUE(manager.isConnected());
        // The line is put in after the first notification, which may empty the board for its new
        // connection. If one of the other fourteen connected again, the line would be lost.
        if (notification == 0)
            manager.onReceiveChatData(reply(kOnair, {talk(5)}));
    }
    EXPECT_EQ(ids(manager.boardList()), QList<qint64>{5});
    // The addition lands when the tick is over.
    for (int step = 0; step < 20 && !log.contains(QStringLiteral("add new Socket [")); ++step)
        time.advance(500);
    // Fifteen notifications lead to one added listener, and the late addition does not clear the
    // lines received before it.
    EXPECT_EQ(log.count(QStringLiteral("add new Socket [c")), 1);
    EXPECT_TRUE(manager.isConnected());
    EXPECT_EQ(ids(manager.boardList()), QList<qint64>{5});
}

// A line the member sent is on the board before any reply brings it, and takes over the server's
// id when its copy arrives.
TEST_F(ChatServiceTest, OwnLineShowsAtOnceAfterTheServerTookIt)
{
    ChatInfoManager &manager = makeChat();
    manager.onOnairProgramChanged(0, chatProgram(kOnair), 3);
    manager.setIsScrollTop(false);
    // The first reply of the programme, so it reaches the board and resets the scroll position
    // despite the call before it.
    manager.onReceiveChatData(reply(kOnair, {talk(2), talk(1)}));

    // Fixes the clock at 09:05:07.250 Korean time, since both the id and the shown time of the new
    // line are taken from it. The expected text 9:05:07 has no leading zero in the hour and no
    // milliseconds.
    time.clock.set(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7, 250), Qt::OffsetFromUTC, AppManager::kKoreaUtcOffsetSeconds)
                       .toMSecsSinceEpoch());
    APIWriteChat write;
    const ModelRoziziReturn result = runTask(write.getModel(0, 0, 0, kOnair, QStringLiteral("안녕하세요"), 0, kMe, 1));
    ASSERT_TRUE(result.isSuccess());
    // Called only after the write has succeeded; the line stands on the board as soon as the call
    // returns.
    manager.sendChatServer(ChatInfo::makeMyText(ChatPostType::secret, 0, 0, TalkType::talkOnly, QStringLiteral("안녕하세요")));

    ASSERT_EQ(manager.boardList().size(), 3);
    const ChatInfo &mine = manager.boardList().first();
    // The provisional id is the negative clock time in ms, so it cannot meet the positive ids the
    // server's lines have here.
    EXPECT_EQ(mine.talkID, -time.clock.nowMsecsSinceEpoch());
    EXPECT_EQ(mine.regTime, QStringLiteral("9:05:07"));
    EXPECT_EQ(mine.userID, QStringLiteral("demo"));
    EXPECT_EQ(mine.userNo, kMe);
    EXPECT_EQ(mine.dispName, QStringLiteral("데모"));
    EXPECT_EQ(mine.postType, ChatPostType::secret);
    EXPECT_EQ(ids(manager.boardList()).mid(1), (QList<qint64>{2, 1}));
    EXPECT_TRUE(manager.isScrollTop());

    // The server's copy never doubles the line: the line takes its id, and the copy coming
    // again is dropped by it.
    QJsonObject echo = talk(3, kMe, QStringLiteral("demo"), 1);
    echo.insert(QStringLiteral("talkText"), QStringLiteral("안녕하세요"));
    manager.onReceiveChatData(reply(kOnair, {echo, talk(2)}));
    EXPECT_EQ(ids(manager.boardList()), (QList<qint64>{3, 2, 1}));
    manager.onReceiveChatData(reply(kOnair, {echo}));
    EXPECT_EQ(ids(manager.boardList()), (QList<qint64>{3, 2, 1}));
}

// Hiding acts on an author and not on a single line. By default that author's lines stay on the
// board and are marked; with the hide setting on they are taken off it.
TEST_F(ChatServiceTest, HiddenAuthorsAreMarkedOrRemovedByTheSetting)
{
    ChatInfoManager &manager = makeChat();
    manager.onOnairProgramChanged(0, chatProgram(kOnair), 3);
    manager.onReceiveChatData(reply(kOnair, {talk(3, 2004, QStringLiteral("bluebird")), talk(2), talk(1, 2004, QStringLiteral("bluebird"))}));

    EXPECT_TRUE(runTask(manager.hideUserText(manager.boardList().at(0))).done());
    ASSERT_TRUE(myData.checkBlockedUser(2004));
    const fakes::RecordedRequest request = server.requestsTo(kHide).last();
    EXPECT_EQ(request.queryValue(QStringLiteral("hideUserNo")), QStringLiteral("2004"));
    EXPECT_EQ(request.queryValue(QStringLiteral("hideDispName")), QStringLiteral("청취자2004"));
    // Reads the board anew on each call, so it can be used before and after a change.
    auto blocked = [&] {
        QList<qint64> out;
        for (const ChatInfo &line : manager.boardList()) {
            if (line.isBlocked)
                out.append(line.talkID);
        }
        return out;
    };
    EXPECT_EQ(blocked(), (QList<qint64>{3, 1}));
    EXPECT_EQ(manager.boardList().size(), 3);

    EXPECT_TRUE(runTask(manager.unblockUserChat(manager.boardList().at(0))).done());
    ASSERT_FALSE(myData.checkBlockedUser(2004));
    EXPECT_TRUE(blocked().isEmpty());

    // From here on a hidden author's lines are to be removed and no longer marked.
    runTask(settings.setHideUser(true));
    server.route(kHide, FakeReply::json(R"({"Result":"ERR"})"));
    EXPECT_EQ(runTask(manager.blockUserChat(manager.boardList().at(0))).outcome, WriteOutcome::refused);
    const QString hideLog = QStringLiteral("차단/숨긴 유저번호를 추가합니다.");
    // The log is kept for the whole test, so the message from the first part is part of the count
    // of two.
    ASSERT_TRUE(waitUntil([&] { return log.count(hideLog) == 2; }));
    // Lets queued work run before the board is checked, so a removal that comes late would be
    // noticed.
    time.advance(0);
    EXPECT_EQ(manager.boardList().size(), 3); // the server refused: nobody is hidden
    // Takes the refusal away, after which hiding succeeds again as it did at the start of the
    // test.
    server.unroute(kHide);
    EXPECT_TRUE(runTask(manager.blockUserChat(manager.boardList().at(0))).done());
    ASSERT_TRUE(myData.checkBlockedUser(2004));
    EXPECT_EQ(ids(manager.boardList()), QList<qint64>{2});
    // The one request comes from the explicit unblock above; neither the refused nor the repeated
    // hiding sends one.
    EXPECT_EQ(server.requestsTo(kUnhide).size(), 1);
}

// The hidden list read anew (the page of hidden users opened) marks the lines of a listener
// hidden elsewhere, without a line arriving.
TEST_F(ChatServiceTest, TheHiddenListReadAnewMarksTheLines)
{
    // The lines arrive while 2004 is not hidden, so any mark seen later must come from the
    // reloaded list.
    ChatInfoManager &manager = makeChat();
    manager.onOnairProgramChanged(0, chatProgram(kOnair), 3);
    manager.onReceiveChatData(reply(kOnair, {talk(3, 2004, QStringLiteral("bluebird")), talk(2), talk(1, 2004, QStringLiteral("bluebird"))}));
    server.route(QStringLiteral("/50/08/GetInfo_HideUser.asp"),
                 FakeReply::json(R"({"HideUser": [{"hideUserNo": 2004, "hideProtoVer": 2, "hideDispName": "파랑새"}]})"));

    // The list is loaded through the member's data and the chat manager is not called, so the
    // marks depend on it following changes there.
    ASSERT_TRUE(runTask(myData.blockedUsers().load()).has_value());
    time.advance(0);
    QList<qint64> blocked;
    for (const ChatInfo &line : manager.boardList()) {
        if (line.isBlocked)
            blocked.append(line.talkID);
    }
    EXPECT_EQ(blocked, (QList<qint64>{3, 1}));
}

} // namespace
