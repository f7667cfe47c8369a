#include "app/apis/api_info_cache_chat.h"
#include "app/apis/api_info_cache_onair_song.h"
#include "app/apis/api_info_cache_poll.h"
#include "app/managers/manager_auth.h"
#include "app/sockets/socket_chat_update.h"
#include "app/sockets/socket_onair_song_info_update.h"
#include "app/sockets/socket_poll_update.h"
#include "tests/app/sockets/socket_test.h"
#include "tools/standin/standin_live_data.h"
#include "tools/standin/standin_servers.h"

#include <QJsonDocument>

using testing_support::runTask;
using testing_support::waitUntil;

namespace {

const QString kLiveDataDir = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../tools/standin/data");

QDateTime utc(int hour, int minute, int second)
{
    // Korea is UTC + 9 h: 01:00 UTC is 10:00 in Korea.
    return QDateTime(QDate(2026, 12, 14), QTime(hour, minute, second), Qt::UTC);
}

TEST(StandinLiveData, TimeCodesAdvanceExactlyWhenTheDataChanges)
{
    const StandinLiveData live{QDir(kLiveDataDir)};
    struct Case
    {
        const char *name;
        std::function<StandinLiveData::Stream(const QDateTime &)> read;
        QDateTime earlier;
        QDateTime sameData;
        QDateTime changed;
    };
    const Case cases[] = {
        {"song: every minute", [&](const QDateTime &t) { return live.onAirSong(0, t); }, utc(1, 5, 0), utc(1, 5, 59), utc(1, 6, 0)},
        {"poll: every 20 s", [&](const QDateTime &t) { return live.poll(1, t); }, utc(1, 5, 0), utc(1, 5, 19), utc(1, 5, 20)},
        {"chat: every 15 s", [&](const QDateTime &t) { return live.chat(2, t); }, utc(1, 5, 0), utc(1, 5, 14), utc(1, 5, 15)},
        // Channel 0 has 09:00-11:00 and 11:00-12:00 in Korea.
        {"programme now: at the next programme", [&](const QDateTime &t) { return live.programNow(0, t); }, utc(1, 5, 0),
         utc(1, 59, 59), utc(2, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto first = c.read(c.earlier);
        const auto same = c.read(c.sameData);
        const auto next = c.read(c.changed);
        EXPECT_EQ(same.timeCode, first.timeCode);
        EXPECT_EQ(same.data, first.data);
        EXPECT_GT(next.timeCode, first.timeCode);
        EXPECT_NE(next.data, first.data);
    }

    // The votes only grow; the chat's lines are the newest first, of the programme on air.
    const QJsonObject before = live.poll(1, utc(1, 5, 0)).data;
    const QJsonObject after = live.poll(1, utc(1, 5, 20)).data;
    EXPECT_GT(after.value("count_item1").toInt(), before.value("count_item1").toInt());
    const QJsonObject chat = live.chat(0, utc(1, 5, 0)).data;
    EXPECT_EQ(chat.value("PID").toInt(), 1006);
    const QJsonArray talk = chat.value("Talk").toArray();
    ASSERT_EQ(talk.size(), StandinLiveData::kChatReplyLines);
    EXPECT_GT(talk.at(0).toObject().value("talkID").toInteger(), talk.at(1).toObject().value("talkID").toInteger());
    // Numbered past 2^32, as a server that has run for years numbers them: every chat test
    // against the stand-in reads such ids.
    EXPECT_GT(talk.last().toObject().value("talkID").toInteger(), qint64(1) << 32);
    EXPECT_EQ(talk.at(0).toObject().value("regTime").toString(), QStringLiteral("10:05:00")); // hours first, as the chat row reads it
}

// The stand-in's socket server, at the port its configuration names, tells what its HTTP
// information caches tell.
class StandinSocketTest : public SocketServerTest
{
public:
    void SetUp() override
    {
        SocketServerTest::SetUp();
        ASSERT_TRUE(standin.start({}, nullptr));
        AuthManager::resetForTesting();
        APIBase::resetDefaultHttpHeaderForTesting();
        AuthManager::initializeDevice();
        platform::AppConfig settings = platform::AppConfig::fromJson(QJsonDocument(standin.configJson()).toJson());
        config.reset();
        config.emplace(settings);
    }

    // The payload that one check of the listener hands on.
    QString payloadOf(SocketBase &listener)
    {
        auto check = start(listener);
        EXPECT_TRUE(waitUntil([&] { return check->done && !payloads.isEmpty(); }));
        return payloads.isEmpty() ? QString() : payloads.takeLast();
    }

    SocketBase::DataHandler collect()
    {
        return [this](qint32, QString text) -> QCoro::Task<void> {
            payloads.append(text);
            co_return;
        };
    }

    QStringList payloads;
    StandinServers standin{kLiveDataDir, QStringLiteral(DOD_STANDIN_MEDIA_DIR)};
};

TEST_F(StandinSocketTest, SocketAndHttpServeTheSameLiveData)
{
    EXPECT_NE(standin.configJson().value("socketPort").toInt(), 0);
    EXPECT_EQ(platform::config().socketPort, standin.socketServer().port());

    // The data may change between two requests (a new minute, a new 15 s of chat): the
    // socket's reply must equal the HTTP reply before or after it.
    const auto sameAsHttp = [](const QString &socketText, const auto &httpRead) {
        const QJsonObject before = httpRead();
        const QJsonObject socket = QJsonDocument::fromJson(socketText.toUtf8()).object();
        const QJsonObject after = httpRead();
        return !socket.isEmpty() && (socket == before || socket == after);
    };
    const auto song = [] {
        APIInfoCacheOnAirSong api;
        return runTask(api.getData(1)).value.value_or(QJsonObject());
    };
    const auto poll = [] {
        APIInfoCachePoll api;
        return runTask(api.getData(1)).value.value_or(QJsonObject());
    };
    const auto chat = [] {
        APIInfoCacheChat api;
        return runTask(api.getData(1, 2)).value.value_or(QJsonObject());
    };
    const auto noFallback = []() -> QCoro::Task<void> { co_return; };
    const auto playing = [] { return true; };
    SocketOnairSongInfoUpdate songListener(QStringLiteral("127.0.0.1"), 1, 2, collect(), noFallback, playing);
    SocketPollUpdate pollListener(QStringLiteral("127.0.0.1"), 1, 2, collect(), noFallback);
    SocketChatUpdate chatListener(QStringLiteral("127.0.0.1"), 1, 2, collect(), noFallback, playing);
    EXPECT_TRUE(sameAsHttp(payloadOf(songListener), song));
    EXPECT_TRUE(sameAsHttp(payloadOf(pollListener), poll));
    EXPECT_TRUE(sameAsHttp(payloadOf(chatListener), chat));
}

} // namespace
