#pragma once

#include "platform/app_config.h"

#include <QUrl>

#include <optional>

namespace testing_support {

// A complete configuration whose servers live on made-up hosts; tests point the servers
// they use at their fakes.
platform::AppConfig testConfig();

// Installs a configuration for one test and puts the previous one back afterwards.
class ScopedConfig
{
public:
    explicit ScopedConfig(const platform::AppConfig &config = testConfig());
    ~ScopedConfig();
    ScopedConfig(const ScopedConfig &) = delete;
    ScopedConfig &operator=(const ScopedConfig &) = delete;

    // Points every server, host and address at one origin (a fake server).
    static platform::AppConfig allAt(const QUrl &origin);

private:
    std::optional<platform::AppConfig> m_previous;
};

} // namespace testing_support
