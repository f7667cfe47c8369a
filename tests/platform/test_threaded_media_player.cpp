// A player whose engine calls can wait for the network (a stream server that went silent)
// never holds up the thread that uses it.
#include "platform/media_engine/media_workers.h"
#include "platform/media_engine/threaded_media_player.h"
#include "tests/support/blocking_media_engine.h"
#include "tests/support/test_helpers.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testing_support::waitUntil;

namespace {

class ThreadedMediaPlayerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        engine.gate->release();
        player.reset();
        EXPECT_TRUE(platform::MediaWorkers::waitForAll(10s));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(engine.gate->alive(), 0) << "a player was not released";
    }

    bool reported(const QString &call) const
    {
        return waitUntil([&] { return engine.gate->calls().contains(call); });
    }

    fakes::BlockingMediaEngine engine;
    std::unique_ptr<platform::IMediaPlayer> player = engine.createPlayer(0, {});
    QList<bool> playing; // every state reported, in order
    QMetaObject::Connection states =
        QObject::connect(player.get(), &platform::IMediaPlayer::playbackStateChanged,
                         [this](platform::MediaPlaybackState state) { playing.append(state.playing); });
};

const auto kA = platform::MediaSource::network(QStringLiteral("http://127.0.0.1:1/a.m3u8"));
const auto kB = platform::MediaSource::network(QStringLiteral("http://127.0.0.1:1/b.m3u8"));

TEST_F(ThreadedMediaPlayerTest, AStopThatWaitsForTheNetworkHoldsUpNeitherTheCallerNorTheNextSource)
{
    player->open(kA);
    ASSERT_TRUE(waitUntil([&] { return player->playbackState().playing; }));
    engine.gate->hold(); // the server goes silent: every stop waits from now on

    // Each of these would never return if it waited for the engine's stop.
    player->stop();
    EXPECT_FALSE(player->playbackState().playing);
    player->open(kB);
    ASSERT_TRUE(reported(QStringLiteral("2 open ") + kB.address)) << engine.gate->calls().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(waitUntil([&] { return player->playbackState().playing; }));
    // A channel change while the former player still stops: the next source plays at once too.
    player->open(kA);
    ASSERT_TRUE(reported(QStringLiteral("3 open ") + kA.address));
    ASSERT_TRUE(waitUntil([&] { return player->playbackState().playing && player->position() == 1000; }));
    EXPECT_EQ(engine.gate->alive(), 3); // two still stopping, one playing
    EXPECT_EQ(platform::MediaWorkers::waitForAll(50ms), false);

    // What the listener was told, in order: playing, stopped, playing, stopped, playing.
    EXPECT_EQ(playing, QList<bool>({true, false, true, false, true}));
    // The stuck players finish once the server answers; none is released twice.
    engine.gate->release();
    ASSERT_TRUE(waitUntil([&] { return engine.gate->alive() == 1; }));
    EXPECT_EQ(engine.gate->calls().count(QStringLiteral("1 release")), 1);
    EXPECT_EQ(engine.gate->calls().count(QStringLiteral("2 release")), 1);
    EXPECT_EQ(playing.size(), 5) << "a player that was left reported";
}

TEST_F(ThreadedMediaPlayerTest, CallsReachTheEnginePlayerInOrderAndPlayAfterAStopOpensTheSourceAgain)
{
    player->setVolume(0.5);
    player->open(kA);
    player->pause();
    player->seek(3000);
    player->play();
    ASSERT_TRUE(reported(QStringLiteral("1 play")));
    EXPECT_EQ(engine.gate->calls(),
              QStringList({QStringLiteral("1 open ") + kA.address, QStringLiteral("1 pause"), QStringLiteral("1 seek 3000"),
                           QStringLiteral("1 play")}));
    player->stop();
    player->pause(); // nothing open: nothing to pause
    player->play();
    ASSERT_TRUE(reported(QStringLiteral("2 open ") + kA.address));
    ASSERT_TRUE(waitUntil([&] { return player->playbackState().playing; }));
    EXPECT_EQ(player->volume(), 0.5);
    EXPECT_FALSE(engine.gate->calls().contains(QStringLiteral("2 pause")));
}

TEST_F(ThreadedMediaPlayerTest, ThePlayerGoesAtOnceWhileItsEnginePlayerIsStuck)
{
    player->open(kA);
    ASSERT_TRUE(waitUntil([&] { return player->playbackState().playing; }));
    engine.gate->hold();
    player.reset();
    EXPECT_FALSE(platform::MediaWorkers::waitForAll(100ms)); // the exit waits only so long
    EXPECT_EQ(engine.gate->alive(), 1);
    engine.gate->release();
    EXPECT_TRUE(platform::MediaWorkers::waitForAll(10s));
}

} // namespace
