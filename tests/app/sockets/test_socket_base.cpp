/*
 * Checks how the socket listeners talk to a server: the requests they send, how replies are joined
 * and judged, which text and time code they hand on, and how a check ends. A test gives the fake
 * server a stream and scripts, builds a listener, starts a check and waits for what must come
 * first; where a time limit matters it then moves virtual time. That order counts, since a limit
 * that runs out too early ends the check in another state. Tests that need exact read boundaries
 * feed a scripted connection by hand. The midnight tests start no check and only drive the clock.
 */
#include "app/sockets/socket_chat_update.h"
#include "app/sockets/socket_new_notice_update.h"
#include "app/sockets/socket_onair_song_info_update.h"
#include "app/sockets/socket_poll_update.h"
#include "app/sockets/socket_program_info_update.h"
#include "app/sockets/socket_visible_radio_info_update.h"
#include "tests/app/sockets/socket_test.h"

#include <functional>

using testing_support::waitUntil;
using Script = fakes::FakeSocketServer::ReplyScript;

namespace {

// 33 characters but 49 bytes, as each Hangul syllable takes three bytes in UTF-8. The payload test
// expects the length in bytes in the log.
const QByteArray kSongJson = QByteArrayLiteral(R"({"Title":"겨울 편지","Artist":"하늘정원"})");

// Collects what the listeners hand on. The handlers of songListener capture the fixture, so its
// listeners must not outlive it; the tests hold them as locals, which end first. GoogleTest builds
// a new fixture for each test, so the records start empty, but a test that loops over cases has to
// clear them itself.
class SocketProtocolTest : public SocketServerTest
{
public:
    // The on-air song listener of channel 1, region 3, recording what it hands on.
    std::unique_ptr<SocketOnairSongInfoUpdate> songListener(const QString &host = QStringLiteral("127.0.0.1"))
    {
        return std::make_unique<SocketOnairSongInfoUpdate>(
            host, 1, 3,
            [this](qint32 tc, QString text) -> QCoro::Task<void> {
                // The co_return below is what makes this lambda a coroutine; without it the lambda
                // would run off its end without returning the Task it declares.
                delivered.push_back({tc, text});
                co_return;
            },
            [this]() -> QCoro::Task<void> {
                // Only counted, so that a test can show that a failed check does not call it.
                ++fallbacks;
                co_return;
            },
            [] { return true; });
    }

    // A programme-now listener that hands nothing on and whose player is stopped.
    static std::unique_ptr<SocketProgramInfoUpdate> programListener()
    {
        // The lambdas capture nothing, so this can be static. The playing test returns false,
        // which the quiet test needs for its "not playing" line.
        return std::make_unique<SocketProgramInfoUpdate>(
            QStringLiteral("127.0.0.1"), 1, 3, [](qint32, QString) -> QCoro::Task<void> { co_return; },
            []() -> QCoro::Task<void> { co_return; }, [] { return false; });
    }

    // Time code and text in the order they were handed on. The time code is the one from the
    // status reply, as the data reply carries none.
    std::vector<std::pair<qint32, QString>> delivered;
    int fallbacks = 0;
};

// Runs one check per row with a new listener, whose time code starts at 0. The server reports 5
// unless the row changes it, and the data is fetched only if that is greater than the listener's
// own code. With 5 against 0 the server sees three messages: status request, data request, close.
// With 5 against 5 or 6 it sees two: status request and close.
TEST_F(SocketProtocolTest, OutcomesAgainstTheServer)
{
    struct Case
    {
        const char *name;
        // Called after the server is back at its defaults and the listener is built, but before
        // the check starts, so it can change either of them.
        std::function<void(fakes::FakeSocketServer &, SocketBase &)> setup;
        // Seen before virtual time moves on (the check then waits only for time).
        std::function<bool(SocketProtocolTest &)> before;
        // Virtual time to let pass once "before" holds. 0 is for rows that end by the traffic
        // alone, 100 releases a delayed second piece, 2500 stays within the reply wait and 3000
        // uses it up, so data scripted for 3500 comes too late.
        qint64 advanceMs;
        QString outcome;
        // 1 while only the status has been asked for, 2 once the data has been asked for. It keeps
        // its value after the check, so it tells which reply a time-out was waiting for.
        int processState;
        std::vector<std::pair<qint32, QString>> delivered;
        // Moves to the server's code only when the data has arrived. After a time-out in state 2
        // it is still 0 although the status reply said 5, so the next check finds 5 newer again
        // and asks once more.
        qint32 tcAfter;
        // Part of a line that must be in the log; empty where the row checks none.
        QString logLine;
    };
    // Uses "at least", because the next message may have arrived before the condition is looked at
    // again. Two messages mean status request and close where nothing is fetched, but status
    // request and data request where the data is late.
    const auto received = [](int count) { return [count](SocketProtocolTest &t) { return t.server.messages().size() >= count; }; };
    // For rows in which a reply does arrive but does not help: the message count would be reached
    // before the listener has read that reply, so the log line is the sign to wait for.
    const auto logged = [](const char *line) {
        return [line](SocketProtocolTest &t) { return t.log.contains(QString::fromUtf8(line)); };
    };
    const QString song = QString::fromUtf8(kSongJson);
    // clang-format off
    const Case cases[] = {
        {"newer time code: data fetched", [](auto &, auto &) {}, received(3), 0, "ok", 2, {{5, song}}, 5, "SOCKET REQUEST DATACMD station: 3, channel: 1"},
        {"same time code: not fetched", [](auto &, SocketBase &s) { s.setTc(5); }, received(2), 0, "ok", 1, {}, 5,
         "TC IS NOT UPDATED 5, 5, station: 3, channel: 1"},
        {"older time code: not fetched", [](auto &, SocketBase &s) { s.setTc(6); }, received(2), 0, "ok", 1, {}, 6, "TC IS NOT UPDATED 6, 5"},
        {"negative time code: not fetched",
         [](fakes::FakeSocketServer &srv, auto &) { srv.setStream(kSong, 3, 1, -5, kSongJson); }, received(2), 0, "ok", 1, {}, 0,
         "TC IS NOT UPDATED 0, -5"},
        {"no current data: empty text",
         [](fakes::FakeSocketServer &srv, auto &) { srv.setStream(kSong, 3, 1, 5, {}); }, received(3), 0, "ok", 2, {{5, {}}}, 5,
         "데이터 길이 확인 0"},
        {"station and channel bytes are only logged",
         [](fakes::FakeSocketServer &srv, auto &) { srv.setDataScript({.wrongStationChannel = true}); }, received(3), 0, "ok", 2,
         {{5, song}}, 5, "station: 4, channel: 2 데이터 길이 확인"},
        {"data within the wait", [](fakes::FakeSocketServer &srv, auto &) { srv.setDataScript({.delayMs = 2500}); }, received(2), 2500,
         "ok", 2, {{5, song}}, 5, {}},
        {"negative length: time-out in state 2",
         [](fakes::FakeSocketServer &srv, auto &) { srv.setDataScript({.negativeLength = true}); }, logged("데이터 길이 확인 -25536"),
         3000, "timeout", 2, {}, 0, {}},
        {"invalid UTF-8: time-out in state 2",
         [](fakes::FakeSocketServer &srv, auto &) { srv.setDataScript({.invalidUtf8 = true}); }, logged("wait a next data..."), 3000,
         "timeout", 2, {}, 0, {}},
        {"data never comes: time-out in state 2",
         [](fakes::FakeSocketServer &srv, auto &) { srv.setDataScript({.action = Script::Action::NeverAnswer}); }, received(2), 3000,
         "timeout", 2, {}, 0, {}},
        {"data too late: time-out in state 2", [](fakes::FakeSocketServer &srv, auto &) { srv.setDataScript({.delayMs = 3500}); },
         received(2), 3000, "timeout", 2, {}, 0, {}},
        {"no status reply: time-out in state 1",
         [](fakes::FakeSocketServer &srv, auto &) { srv.setStatusScript({.action = Script::Action::NeverAnswer}); }, received(1), 3000,
         "timeout", 1, {}, 0, {}},
        {"server closes instead: time-out in state 1",
         [](fakes::FakeSocketServer &srv, auto &) { srv.setStatusScript({.action = Script::Action::Close}); }, logged("Server left. : SONG"),
         3000, "timeout", 1, {}, 0, {}},
        {"unknown reply: logged, time-out in state 1",
         [](fakes::FakeSocketServer &srv, auto &) { srv.setStatusScript({.unknownCode = true}); },
         logged("unknown response : station: 3, channel: 1, tc : 5 /// send requestDataCommand"), 3000, "timeout", 1, {}, 0,
         "LISTEN respCMD : b00"},
        {"an unknown reply, then the status reply in a later read: data fetched",
         [](fakes::FakeSocketServer &srv, auto &) { srv.setStatusScript({.pieceDelayMs = 100, .unknownFirst = true}); },
         logged("unknown response : station: 0, channel: 0, tc : 0"), 100, "ok", 2, {{5, song}}, 5,
         "SOCKET REQUEST DATACMD station: 3, channel: 1"},
        {"server never reads: time-out in state 1", [](fakes::FakeSocketServer &srv, auto &) { srv.setAcceptWithoutReading(true); },
         [](SocketProtocolTest &t) { return t.server.connectionCount() == 1; }, 3000, "timeout", 1, {}, 0, {}},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one server, so its stream and scripts go back to the defaults each time.
        // Otherwise a script that never answers would stay in force for the rows after it.
        server.setStream(kSong, 3, 1, 5, kSongJson);
        server.setStatusScript({});
        server.setDataScript({});
        server.setAcceptWithoutReading(false);
        server.clearRecords();
        delivered.clear();
        log.clear();
        auto listener = songListener();
        // Needs the finished listener, as some rows set its time code to 5 or 6 before the check
        // compares it.
        c.setup(server, *listener);

        auto check = start(*listener);
        // Time must stand still until this holds. If the 3000 ms were spent before the status
        // reply was handled, a row meant to time out in state 2 would end in state 1.
        ASSERT_TRUE(waitUntil([&] { return c.before(*this); })) << log.plainLines().join('\n').toStdString();
        time.advance(c.advanceMs);
        ASSERT_TRUE(waitUntil([&] { return check->done; }));
        EXPECT_EQ(check->outcome, c.outcome);
        EXPECT_EQ(listener->processState(), c.processState);
        EXPECT_EQ(listener->tc(), c.tcAfter);
        // Waits for the expected number only, then compares the whole list, so a surplus delivery
        // made by then fails the row too. Where nothing is expected the wait ends at once.
        EXPECT_TRUE(waitUntil([&] { return delivered.size() >= c.delivered.size(); }));
        EXPECT_EQ(delivered, c.delivered);
        if (!c.logLine.isEmpty()) {
            EXPECT_TRUE(log.contains(c.logLine)) << log.plainLines().join('\n').toStdString();
        }
        EXPECT_EQ(fallbacks, 0); // the scheduler runs the fallback, never the listener
    }
}

// Fixes the bytes of the requests. Status and data requests have four bytes and differ in the
// second, 0xFF against 0x00; region 3 comes before channel 1, the reverse of the constructor's
// order. The close has two bytes and names neither.
TEST_F(SocketProtocolTest, RequestsOnTheWire)
{
    server.setStream(kSong, 3, 1, 5, kSongJson);
    auto listener = songListener();
    auto check = start(*listener);
    // Waits for the third message as well as for the end of the check, so that the comparison does
    // not depend on which of the two is seen first.
    ASSERT_TRUE(waitUntil([&] { return check->done && server.messages().size() == 3; }));
    EXPECT_EQ(server.messages(), (QList<QByteArray>{bytes({0x00, 0xFF, 0x03, 0x01}), bytes({0x00, 0x00, 0x03, 0x01}), bytes({0x00, 0xF0})}));
    // The log shows the bytes in decimal: 0xFF is 255 and, in the close, 0xF0 is 240.
    EXPECT_TRUE(log.contains(QStringLiteral("sendSocket : [0, 255, 3, 1]")));
    EXPECT_TRUE(log.contains(QStringLiteral("소켓 통신 종료 GRACE CLOSE : [0, 240]")));

    // The next check with an unchanged time code costs the status check and the close.
    server.clearRecords();
    // The same listener is used again because it now holds time code 5, which the server still
    // reports. A new one would start at 0 and fetch the data again.
    auto again = start(*listener);
    ASSERT_TRUE(waitUntil([&] { return again->done && server.messages().size() == 2; }));
    EXPECT_EQ(server.messages(), (QList<QByteArray>{bytes({0x00, 0xFF, 0x03, 0x01}), bytes({0x00, 0xF0})}));
}

// However a check ends, a server that has answered on its connection gets the close before
// the connection ends; one that never answered gets nothing more.
TEST_F(SocketProtocolTest, AConnectionTheServerAnsweredEndsWithTheClose)
{
    const QByteArray status = bytes({0x00, 0xFF, 0x03, 0x01});
    const QByteArray data = bytes({0x00, 0x00, 0x03, 0x01});
    const QByteArray close = bytes({0x00, 0xF0});
    struct Case
    {
        const char *name;
        // How the status request is answered; the empty script answers normally. The data request
        // goes unanswered in each row, so no check here ends with data.
        Script status;
        bool removeListener; // the listener goes while its check waits, as when it is replaced
        // The complete traffic of the row. Its length also tells the loop how many requests to
        // wait for.
        QList<QByteArray> expected;
    };
    // clang-format off
    const Case cases[] = {
        {"data never comes: time-out in state 2", {}, false, {status, data, close}},
        {"listener gone while the data is awaited", {}, true, {status, data, close}},
        {"status never answered: time-out in state 1", {.action = Script::Action::NeverAnswer}, false, {status}},
        {"listener gone before any answer", {.action = Script::Action::NeverAnswer}, true, {status}},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.setStream(kSong, 3, 1, 5, kSongJson);
        server.setStatusScript(c.status);
        server.setDataScript({.action = Script::Action::NeverAnswer});
        server.clearRecords();
        auto listener = songListener();
        auto check = start(*listener);
        // The close comes only when the check ends, so it is not counted yet: three expected
        // messages mean two requests to wait for, one expected message means one.
        const qsizetype awaited = c.expected.size() == 1 ? 1 : 2; // the requests the server waits on
        ASSERT_TRUE(waitUntil([&] { return server.messages().size() == awaited; }));
        // The check is still waiting at this point. Its handle stays usable without the listener
        // and is read again below.
        if (c.removeListener)
            listener.reset();
        time.advance(SocketBase::kReplyWaitMs);
        // Once no connection is open nothing more can arrive, so the comparison also proves that
        // no close was sent to a server that never answered.
        ASSERT_TRUE(waitUntil([&] { return check->done && server.openConnectionCount() == 0; }));
        EXPECT_EQ(server.messages(), c.expected);
    }
}

// The first status reply with a newer code moves the listener on to waiting for the data. The
// copies behind it must neither send a second data request nor hide the data reply that follows
// them.
TEST_F(SocketProtocolTest, AFloodOfStatusRepliesAsksForTheDataOnce)
{
    server.setStream(kSong, 3, 1, 5, kSongJson);
    server.setStatusScript({.repeat = 4000});
    auto listener = songListener();
    auto check = start(*listener);
    ASSERT_TRUE(waitUntil([&] { return check->done; }));
    EXPECT_EQ(check->outcome, QStringLiteral("ok"));
    EXPECT_EQ(delivered, (std::vector<std::pair<qint32, QString>>{{5, QString::fromUtf8(kSongJson)}}));
    EXPECT_EQ(server.messages(), (QList<QByteArray>{bytes({0x00, 0xFF, 0x03, 0x01}), bytes({0x00, 0x00, 0x03, 0x01}), bytes({0x00, 0xF0})}));
    EXPECT_EQ(log.count(QStringLiteral("SOCKET REQUEST DATACMD")), 1);
    // One line for the first status reply and one for the data reply; the repeated copies are
    // passed over without a line.
    EXPECT_EQ(log.count(QStringLiteral("LISTEN respCMD")), 2);
}

// Feeds a scripted connection, where each feed is one read. An unknown reply throws away the rest
// of its own read but leaves the check waiting, so a status reply in a later read still counts.
TEST_F(SocketProtocolTest, AnUnknownReplyEndsOnlyTheHandlingOfItsRead)
{
    scriptConnections(true);
    // A status reply has eight bytes: 0x0A, 0xFF, region 3, channel 1 and a four-byte time code,
    // high byte first, here 7. The unknown reply differs from known ones in its first byte.
    const QByteArray status = bytes({0x0A, 0xFF, 3, 1, 0, 0, 0, 7});
    const QByteArray unknown = bytes({0x0B, 0x00, 3, 1, 0, 0, 0, 7});
    auto listener = songListener();
    auto check = start(*listener);
    ASSERT_TRUE(waitUntil([&] { return scripted && scripted->sent.size() == 1; }));
    // A QPointer becomes null when the connection is deleted, so it does not dangle if the check
    // drops its connection.
    QPointer<ScriptedConnection> peer = scripted;

    // What follows an unknown reply in its read is dropped with it.
    peer->feed(unknown + status);
    // Still only the status request: the status reply behind the unknown one was dropped, or a
    // data request would be here as well.
    EXPECT_EQ(peer->sent.size(), 1);
    EXPECT_EQ(log.count(QStringLiteral("unknown response : station: 3, channel: 1, tc : 7")), 1);
    // A short unknown read is dropped at once, not joined with the next read.
    peer->feed(unknown.left(3));
    // Had the three bytes been kept, the joined data would start with 0x0B again and this status
    // reply would be lost too.
    peer->feed(status);
    ASSERT_EQ(peer->sent.size(), 2);
    EXPECT_EQ(peer->sent[1], bytes({0x00, 0x00, 3, 1}));
    // Once the data is asked for, further status replies ask for nothing more.
    peer->feed(status + status);
    peer->feed(status);
    EXPECT_EQ(peer->sent.size(), 2);

    const QByteArray payload = QByteArrayLiteral(R"({"Title":"눈"})");
    // The data header has six bytes, the last two being the payload's length in bytes, high byte
    // first. The payload has 13 characters but 15 bytes, so 0 and 15 are sent. With a fixed 0 as
    // high byte this form serves only payloads below 256 bytes.
    peer->feed(bytes({0x0A, 0x00, 3, 1, 0, static_cast<int>(payload.size())}) + payload);
    ASSERT_TRUE(waitUntil([&] { return check->done; }));
    EXPECT_EQ(check->outcome, QStringLiteral("ok"));
    EXPECT_EQ(delivered, (std::vector<std::pair<qint32, QString>>{{7, QString::fromUtf8(payload)}}));
}

// The server writes the data reply in four pieces, 250 ms of virtual time apart. The listener has
// to keep the pieces and hand on one text after the last.
TEST_F(SocketProtocolTest, SplitWritesAreJoined)
{
    // 3015 bytes: 10 up to the value, 3000 letters, three for the Hangul syllable and two to
    // close.
    const QByteArray big = QByteArray(R"({"Title":")") + QByteArray(3000, 'a') + QByteArray("눈\"}");
    server.setStream(kSong, 3, 1, 9, big);
    server.setDataScript({.pieces = 4, .pieceDelayMs = 250});
    auto listener = songListener();
    auto check = start(*listener);
    ASSERT_TRUE(waitUntil([&] { return server.messages().size() >= 2; }));
    // Four steps of 250 ms make at most 1000 ms, well within the reply wait, so a slow reply
    // cannot turn into a time-out here.
    for (int step = 0; step < 4 && !check->done; ++step) {
        time.advance(250);
        // Gives the piece just released real time to arrive. The result is not checked, since the
        // early steps are expected to end with the check still open.
        waitUntil([&] { return check->done; }, 30);
    }
    ASSERT_TRUE(check->done);
    EXPECT_EQ(check->outcome, QStringLiteral("ok"));
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].second, QString::fromUtf8(big));
}

// A check that gets no connection ends with an outcome starting with "connection: " and leaves the
// state at 0, as no request was sent. This sets it apart from a time-out, which needs an open
// connection.
TEST_F(SocketProtocolTest, RefusedAndUnansweredConnectionsAreConnectionErrors)
{
    ASSERT_TRUE(server.setRefusing(true));
    auto listener = songListener();
    auto refused = start(*listener);
    ASSERT_TRUE(waitUntil([&] { return refused->done; }));
    EXPECT_TRUE(refused->outcome.startsWith(QStringLiteral("connection: "))) << refused->outcome.toStdString();
    EXPECT_EQ(listener->processState(), 0);

    // A server that swallows the connection attempt: 3 s, then a connection error.
    scriptConnections(false);
    auto blackHole = start(*listener);
    // Stops one millisecond short and then adds it, which pins the limit to exactly 3000 ms.
    time.advance(2999);
    EXPECT_FALSE(blackHole->done);
    time.advance(1);
    ASSERT_TRUE(waitUntil([&] { return blackHole->done; }));
    EXPECT_EQ(blackHole->outcome, QStringLiteral("connection: no connection within 3000 ms"));
}

// Cuts the same two replies at different places. The listener must wait until a reply is complete,
// turn the payload into text only then, and ignore what follows the data reply.
TEST_F(SocketProtocolTest, ReadsAreReassembledWhateverTheirBoundaries)
{
    const QByteArray payload = QByteArrayLiteral(R"({"Title":"눈의 꽃"})");
    QByteArray status = bytes({0x0A, 0xFF, 3, 1, 0, 0, 0, 7});
    // 28 bytes: six of header and 22 of payload. Cut 17 in the table is byte 11 of the payload,
    // one byte into the first Hangul syllable, which fills bytes 10 to 12; decoding piece by piece
    // would spoil it.
    QByteArray data = bytes({0x0A, 0x00, 3, 1, 0, static_cast<int>(payload.size())}) + payload;
    struct Case
    {
        const char *name;
        std::vector<int> statusCuts; // the status reply is fed in pieces ending at these offsets
        // As statusCuts, for the data reply. An empty list stands for one byte at a time.
        std::vector<int> dataCuts;
        // The row that uses it sends a second complete data reply with the payload "x", which must
        // not be handed on.
        QByteArray trailing; // fed with the last piece of the data reply
    };
    // clang-format off
    const Case cases[] = {
        {"whole replies", {8}, {static_cast<int>(data.size())}, {}},
        {"one byte at a time", {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}},
        {"header split, payload split inside a character", {3, 8}, {4, 6, 17, static_cast<int>(data.size())}, {}},
        {"coalesced with bytes after the reply", {8}, {static_cast<int>(data.size())}, bytes({0x0A, 0x00, 9, 9, 0, 1, 'x'})},
    };
    // clang-format on
    scriptConnections(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        delivered.clear();
        auto listener = songListener();
        auto check = start(*listener);
        // An earlier row's connection has sent at least two messages, so a count of one can only
        // belong to the new connection.
        ASSERT_TRUE(waitUntil([&] { return scripted && scripted->sent.size() == 1; }));
        QPointer<ScriptedConnection> peer = scripted;
        // The cuts are taken by value because an empty list is filled in here. For cuts 3 and 8
        // the pieces are bytes 0 to 2 and 3 to 7.
        const auto feed = [&](const QByteArray &reply, std::vector<int> cuts, const QByteArray &extra) {
            if (cuts.empty()) // one byte at a time
                for (int i = 1; i <= reply.size(); ++i)
                    cuts.push_back(i);
            int from = 0;
            for (int cut : cuts) {
                QByteArray piece = reply.mid(from, cut - from);
                if (cut == reply.size())
                    piece += extra;
                peer->feed(piece);
                from = cut;
            }
        };
        feed(status, c.statusCuts, {});
        // Read without waiting: the listener answers within the feed itself.
        ASSERT_EQ(peer->sent.size(), 2);
        EXPECT_EQ(peer->sent[1], bytes({0x00, 0x00, 3, 1}));
        feed(data, c.dataCuts, c.trailing);
        ASSERT_TRUE(waitUntil([&] { return check->done; }));
        EXPECT_EQ(check->outcome, QStringLiteral("ok"));
        ASSERT_EQ(delivered.size(), 1u);
        EXPECT_EQ(delivered[0], std::make_pair(qint32(7), QString::fromUtf8(payload)));
    }
}

TEST_F(SocketProtocolTest, TheLargestPayloadFitsTheBuffer)
{
    scriptConnections(true);
    // The two quotes count towards the size, so the letters are two fewer than the limit.
    const QByteArray payload = QByteArray("\"") + QByteArray(SocketBase::kMaxPayloadSize - 2, 'z') + QByteArray("\"");
    auto listener = songListener();
    auto check = start(*listener);
    ASSERT_TRUE(waitUntil([&] { return scripted && scripted->sent.size() == 1; }));
    scripted->feed(bytes({0x0A, 0xFF, 3, 1, 0, 0, 0, 1}));
    // 0x7F 0xFF is 32767, the largest length that two signed bytes can hold. The first read takes
    // 20000 bytes of the payload and the second the other 12767, so the buffer has to hold the
    // header on top of a full payload.
    scripted->feed(bytes({0x0A, 0x00, 3, 1, 0x7F, 0xFF}) + payload.left(20000));
    scripted->feed(payload.mid(20000));
    ASSERT_TRUE(waitUntil([&] { return check->done; }));
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].second.size(), SocketBase::kMaxPayloadSize);
}

// The song's text may appear in the log only in the line that prints the payload itself; the
// chat's text must not appear at all, as it can hold private messages.
TEST_F(SocketProtocolTest, PayloadTextOnlyAtDebugLevelAndNeverForTheChat)
{
    const QByteArray chat = QByteArrayLiteral(R"({"PID":1,"Talk":[{"talkText":"비밀 이야기","whisper":1}]})");
    server.setStream(kSong, 3, 1, 5, kSongJson);
    server.setStream(0xFE, 3, 1, 8, chat);
    auto song = songListener();
    auto songCheck = start(*song);
    ASSERT_TRUE(waitUntil([&] { return songCheck->done; }));
    const QString songInfo = QStringLiteral("[SocketOnairSongInfoUpdate] Data : SONG tc: 5, length: %1").arg(kSongJson.size());
    EXPECT_TRUE(log.contains(songInfo));
    EXPECT_TRUE(log.contains(QStringLiteral("Data : ") + QString::fromUtf8(kSongJson)));
    // Looks at each line with the title, so a second line that leaked the text would fail even
    // though the expected one is there.
    for (const QString &line : log.plainLines()) {
        if (line.contains(QStringLiteral("겨울 편지"))) {
            EXPECT_TRUE(line.contains(QStringLiteral("Data : {"))) << line.toStdString();
        }
    }

    log.clear();
    SocketChatUpdate listener(
        QStringLiteral("127.0.0.1"), 1, 3, [](qint32, QString) -> QCoro::Task<void> { co_return; },
        []() -> QCoro::Task<void> { co_return; }, [] { return true; });
    auto chatCheck = start(listener);
    ASSERT_TRUE(waitUntil([&] { return chatCheck->done; }));
    // Shows that the chat data did arrive; without it the missing text below would prove nothing.
    EXPECT_TRUE(log.contains(QStringLiteral("Data : CHAT tc: 8")));
    EXPECT_FALSE(log.contains(QStringLiteral("비밀 이야기")));
}

TEST_F(SocketProtocolTest, SimpleModeAndBackgroundKeepListenersQuiet)
{
    struct Case
    {
        const char *name;
        bool simpleMode;
        AppRunningState state;
        int songConnections;
        int programConnections;
        QString logLine;
    };
    // clang-format off
    const Case cases[] = {
        {"simple mode: only the programme now", true, AppRunningState::normal, 0, 1, "간편모드 / 데이터 요청 제한"},
        {"background: nothing", false, AppRunningState::background, 0, 0, "app in background"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Mode and running state are static and outlive the row, so both are set in each row and
        // put back after the loop.
        AppManager::isSimpleMode = c.simpleMode;
        AppManager::setAppRunningState(c.state);
        log.clear();
        server.clearRecords();
        auto song = songListener();
        auto songCheck = start(*song);
        ASSERT_TRUE(waitUntil([&] { return songCheck->done; }));
        EXPECT_EQ(server.connectionCount(), c.songConnections);
        EXPECT_TRUE(log.contains(c.logLine));

        auto program = programListener();
        auto programCheck = start(*program);
        ASSERT_TRUE(waitUntil([&] { return programCheck->done; }));
        // The records are not cleared between the two listeners, so the count is the sum: 0 + 1 in
        // simple mode, 0 + 0 in the background.
        EXPECT_EQ(server.connectionCount(), c.songConnections + c.programConnections);
    }

    // Outside the background a failing playing test only logs.
    AppManager::isSimpleMode = false;
    AppManager::setAppRunningState(AppRunningState::normal);
    log.clear();
    auto program = programListener();
    auto check = start(*program);
    ASSERT_TRUE(waitUntil([&] { return check->done; }));
    EXPECT_TRUE(log.contains(QStringLiteral("not playing : AppRunningState.normal")));
    EXPECT_EQ(check->outcome, QStringLiteral("ok"));

    // Nothing is asked without an address or after dispose.
    auto noAddress = songListener(QString());
    auto idle = start(*noAddress);
    // No waiting here: a check that is turned away at the start is done when start returns.
    EXPECT_TRUE(idle->done);
    EXPECT_TRUE(log.contains(QStringLiteral("invalid ip")));
    program->dispose();
    auto disposed = start(*program);
    EXPECT_TRUE(disposed->done);
    EXPECT_TRUE(log.contains(QStringLiteral("socket is removed")));
}

// Starts 30 s before midnight with two listeners at 42, one of them disposed. Only the live one
// goes back to 0, which makes the next status reply with a positive code count as new.
TEST_F(SocketProtocolTest, TheTimeCodeIsResetAtLocalMidnightUntilDisposed)
{
    time.clock.setLocal(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 30), Qt::LocalTime));
    auto listener = songListener();
    auto other = songListener();
    listener->setTc(42);
    other->setTc(42);
    other->dispose();
    // 23:59:59, the last second of the day; the next 1000 ms reach midnight.
    time.advance(29000);
    EXPECT_EQ(listener->tc(), 42);
    time.advance(1000);
    EXPECT_EQ(listener->tc(), 0);
    EXPECT_EQ(other->tc(), 42);
    EXPECT_TRUE(log.contains(QStringLiteral("tc is reset")));

    // A value other than 0 is needed to see the second reset, which shows that the reset is set up
    // again for the following day.
    listener->setTc(7);
    time.advance(24 * 3600 * 1000LL);
    EXPECT_EQ(listener->tc(), 0);
}

// Every listener resets at every midnight the wall clock reaches: after the clock is set back
// across midnight, at that midnight again.
TEST_F(SocketProtocolTest, EveryStreamResetsAgainAtAMidnightTheClockReachesAgainAfterASetBack)
{
    const auto noData = [](qint32, QString) -> QCoro::Task<void> { co_return; };
    const auto noFallback = []() -> QCoro::Task<void> { co_return; };
    const auto playing = [] { return true; };
    const QString host = QStringLiteral("127.0.0.1");
    time.clock.setLocal(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 30), Qt::LocalTime));
    std::vector<std::unique_ptr<SocketBase>> listeners;
    // One listener of each kind, held through the base class. Host and handlers are only there for
    // the constructors, since no check is started.
    listeners.push_back(std::make_unique<SocketChatUpdate>(host, 0, 0, noData, noFallback, playing));
    listeners.push_back(std::make_unique<SocketNewNoticeUpdate>(host, 0, 0, noData, noFallback));
    listeners.push_back(std::make_unique<SocketOnairSongInfoUpdate>(host, 0, 0, noData, noFallback, playing));
    listeners.push_back(std::make_unique<SocketPollUpdate>(host, 0, 0, noData, noFallback));
    listeners.push_back(std::make_unique<SocketProgramInfoUpdate>(host, 0, 0, noData, noFallback, playing));
    listeners.push_back(std::make_unique<SocketVisibleRadioInfoUpdate>(host, 0, 0, noData, noFallback));
    for (const auto &listener : listeners)
        listener->setTc(42);
    time.advance(30000);
    for (const auto &listener : listeners) {
        EXPECT_EQ(listener->tc(), 0) << listener->typeName().toStdString();
        // Set again so that a further reset can be told from the one just seen.
        listener->setTc(9);
    }

    // Set back to a minute before the midnight just passed; the next midnight stays where it is.
    time.clock.setLocal(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 0), Qt::LocalTime));
    // From 23:59:00 to 23:59:59. The codes must still be 9: neither the setting back nor the
    // midnight already handled may cause a reset.
    time.advance(59000);
    for (const auto &listener : listeners)
        EXPECT_EQ(listener->tc(), 9) << listener->typeName().toStdString();
    time.advance(1000);
    for (const auto &listener : listeners) {
        EXPECT_EQ(listener->tc(), 0) << listener->typeName().toStdString() << " at the second midnight";
        listener->setTc(5);
    }
    // The day after shows that the repeated midnight did not stop the daily reset.
    time.advance(24 * 3600 * 1000LL);
    for (const auto &listener : listeners)
        EXPECT_EQ(listener->tc(), 0) << listener->typeName().toStdString() << " a day on";
}

} // namespace
