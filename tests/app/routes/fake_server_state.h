#pragma once

#include "app/managers/manager_auth.h"
#include "platform/platform_services.h"
#include "testkit/fake_http_server.h"
#include "tests/support/fresh_process_state.h"
#include "tests/support/test_config.h"

#include <QTemporaryDir>

#include <optional>

namespace testing_support {

// What a screen test against one fake server on 127.0.0.1 starts from: fresh application and
// member state with the device known, preferences in a folder of their own, and every
// server of the configuration at the fake one. Declare it before the screens' shell, so that
// the screens go first.
struct FakeServerState
{
    FakeServerState()
    {
        platform::installPreferences(&prefs);
        AuthManager::initializeDevice();
        listening = server.listen();
        config.emplace(ScopedConfig::allAt(server.origin()));
    }
    ~FakeServerState()
    {
        config.reset();
        platform::installPreferences(nullptr);
    }
    FakeServerState(const FakeServerState &) = delete;
    FakeServerState &operator=(const FakeServerState &) = delete;

    FreshProcessState processState;
    QTemporaryDir dir;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    fakes::FakeHttpServer server;
    bool listening = false;
    std::optional<ScopedConfig> config;
};

} // namespace testing_support
