// The entry routine of dod.
#include "app/main/main_widget.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "app/utils/desktop_window_startup.h"
#include "app/utils/logger.h"
#include "nicprobe/lib/nicprobe_plugin_loader.h"
#include "platform/app_config.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"

#include <QApplication>
#include <QLocale>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

constexpr auto kTag = "main";
constexpr auto kMainWidgetTag = "_MainWidget";

// The media engine and the application's folders under Documents belong to the player's
// side of the application. Until it exists these hooks only say that they ran.
void initializeMediaEngine()
{
    Logger::debug(kTag, QStringLiteral("media engine: no player side yet, nothing to initialise"));
}

void startDesktopFileManager()
{
    Logger::debug(kTag, QStringLiteral("desktop file manager: no player side yet, no folders to check"));
}

} // namespace

int main(int argc, char **argv)
{
    AppManager::isFirstStart = true;

    // Every line of every kind goes to the console with its time stamp.
    Logger::loggerLevel = LoggingLevel::Debug;
    Logger::buildLoggingLevel = BuildLoggingLevel::Item;
    Logger::loggingMode = LoggingMode::Debug;
    Logger::showTimestamp = true;

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VAV dod"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DOD_PRODUCT_VERSION));
    // Korean texts, dates and numbers whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    Logger::installToolkitSink();
    Logger::debug(kMainWidgetTag, QStringLiteral("main Function Start!"));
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

    // The window comes up on its own once it can be shown; nothing below waits for it.
    QWidget window;
    platform::QtWindowManager windowManager(&window);
    platform::installWindowManager(&windowManager);
    DesktopWindowStartup::start(windowManager);

    initializeMediaEngine();
    startDesktopFileManager();
    Logger::debug(kMainWidgetTag, QStringLiteral("main Function : runApp!"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MainWidget);

    toolkit::fireAndForget(AuthManager::initialize(), QStringLiteral("AuthManager"));
    const int exitCode = app.exec();
    platform::installWindowManager(nullptr);
    return exitCode;
}
