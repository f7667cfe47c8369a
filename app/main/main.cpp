// The entry routine of dod.
#include "app/managers/manager_auth.h"
#include "app/utils/logger.h"
#include "nicprobe/lib/nicprobe_plugin_loader.h"
#include "platform/app_config.h"
#include "toolkit/fire_and_forget.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

namespace {
constexpr auto kTag = "main";
}

int main(int argc, char **argv)
{
    // Every line of every kind goes to the console with its time stamp.
    Logger::loggerLevel = LoggingLevel::Debug;
    Logger::buildLoggingLevel = BuildLoggingLevel::Item;
    Logger::loggingMode = LoggingMode::Debug;
    Logger::showTimestamp = true;

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VAV dod"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DOD_PRODUCT_VERSION));
    Logger::installToolkitSink();
    loadNicprobePlugin(QCoreApplication::applicationDirPath());

    const auto configPath = platform::AppConfig::configPathFrom(QCoreApplication::arguments());
    if (!configPath) {
        std::fprintf(stderr, "dod: no configuration; start with --config FILE or set DOD_CONFIG (see config/dod.example.json)\n");
        return 2;
    }
    try {
        const platform::AppConfig config = platform::AppConfig::loadFile(*configPath);
        Logger::addSecret(config.ipLookupServiceKey);
        platform::setConfig(config);
    } catch (const platform::ConfigError &e) {
        std::fprintf(stderr, "dod: %s\n", e.what());
        return 2;
    }
    Logger::info(kTag, QStringLiteral("configuration read from ") + *configPath);

    QWidget window;
    window.setWindowTitle(QStringLiteral("VAV dod"));
    window.setFixedSize(432, 768);
    window.show();

    toolkit::fireAndForget(AuthManager::initialize(), QStringLiteral("AuthManager"));
    return app.exec();
}
