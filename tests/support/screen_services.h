#pragma once

#include "app/apis/api_base.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_real_time.h"
#include "app/managers/root_providers.h"
#include "tests/app/managers/player_test_environment.h"
#include "tests/support/fresh_process_state.h"
#include "tests/support/screen_pages.h"
#include "toolkit/navigator.h"

#include <QSize>

#include <functional>
#include <memory>

namespace testing_support {

// The run's services as the root of the window wires them, for a screen under test: the
// real services on virtual time and the fake media engine, every server being the one fake
// HTTP server of the environment (env.server), live data polled over HTTP. A screen is shown
// as the first route of a root navigator in a window of the application's size.
struct ScreenServices
{
    explicit ScreenServices(qint64 clockMs)
    {
        env.time.clock.set(clockMs);
        APIBase::resetDefaultHttpHeaderForTesting();
        AppManager::webOnlyChat = AppManager::webOnlyProgNow = AppManager::webOnlyOnAirSong = AppManager::webOnlyVisibleRadio =
            AppManager::webOnlyPoll = AppManager::webOnlyNew = true;
        provideScreenPages(root);
    }

    // Shows the route as the first of a new root navigator; answers the navigator.
    toolkit::Navigator *show(const std::function<toolkit::Route *()> &firstRoute, QSize size = QSize(432, 768))
    {
        toolkit::Navigator::Options options;
        options.onGenerateRoute = [firstRoute](const toolkit::RouteSettings &) { return firstRoute(); };
        window = std::make_unique<toolkit::Navigator>(options);
        window->resize(size);
        window->show();
        settle();
        return window.get();
    }

    // Lets transitions, the first frame and posted work finish.
    void settle(qint64 ms = 400) { env.time.advance(ms); }

    // Waits, the clock standing still, until the player's last start has finished on the
    // stream: a live stream is opened and played at once, and played again once the
    // connection check has passed. The check runs in real time against the fake server but
    // its time-out on virtual time, so time must not move until it has been answered.
    bool playerStarted(const QString &stream)
    {
        return testing_support::waitUntil([&] {
            settle(0);
            const fakes::FakeMediaPlayer *player = env.engine.lastPlayer();
            if (!player)
                return false;
            const qsizetype opened = player->calls.lastIndexOf(QStringLiteral("open ") + stream);
            return opened >= 0 && player->calls.mid(opened).count(QStringLiteral("play")) >= 2;
        });
    }

    testing_support::FreshProcessState processState;
    player_testing::PlayerEnvironment env;
    AppSettingManager settings; // on the environment's preferences
    RootProviders root{RootProviders::Lent{&env.connectivity, &settings, &env.files}};
    toolkit::AppContext context = root.appContext();
    // Last: its screens go before the services they use.
    std::unique_ptr<toolkit::Navigator> window;
};

} // namespace testing_support
