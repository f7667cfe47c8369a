// The audio handler on an engine whose stops wait for a stream server that went silent:
// nothing the listener does waits for them.
#include "app/desktop/desktop_audio_handler.h"
#include "platform/media_engine/media_workers.h"
#include "tests/app/managers/player_test_environment.h"
#include "tests/support/blocking_media_engine.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

TEST(AudioHandlerWithASilentServer, AChannelChangeAPauseAPlayAndTheStallReopenGoOnWhileTheEngineWaits)
{
    player_testing::PlayerEnvironment env;
    fakes::BlockingMediaEngine engine;
    auto handler = std::make_unique<DesktopAudioHandler>([] {}, engine, env.connectivity, env.files);
    const QString first = env.liveUrl();
    const QString second = env.liveUrl() + QStringLiteral("?second");
    const auto opened = [&](int player, const QString &url) {
        return waitUntil([&] { return engine.gate->calls().contains(QStringLiteral("%1 open %2").arg(player).arg(url)); })
               && waitUntil([&] { return handler->player().playbackState().playing; });
    };
    runTask(handler->prepareAudioContent(first, true));
    ASSERT_TRUE(opened(1, first));
    engine.gate->hold(); // from now on every stop of the engine waits

    // Each step would never return if it waited for the engine.
    runTask(handler->prepareAudioContent(second, true)); // a channel change
    ASSERT_TRUE(opened(2, second)) << engine.gate->calls().join(QLatin1Char('\n')).toStdString();
    runTask(handler->pause()); // a live stream is stopped
    EXPECT_TRUE(waitUntil([&] { return !handler->player().playbackState().playing; }));
    runTask(handler->play()); // and opened again at its live point
    ASSERT_TRUE(opened(3, second));
    // The stream stalls: after ten seconds without progress it is opened again.
    env.time.advance(DesktopAudioHandler::kStallMs);
    env.time.advance(DesktopAudioHandler::kReopenPausesMs.front());
    ASSERT_TRUE(opened(4, second));
    EXPECT_EQ(engine.gate->alive(), 4); // three still stopping

    engine.gate->release();
    handler.reset();
    EXPECT_TRUE(platform::MediaWorkers::waitForAll(10s));
    EXPECT_EQ(engine.gate->alive(), 0);
}

} // namespace
