// The entry routine of dod.
#include "account/webview/engine_web_view.h"
#include "app/desktop/desktop_file_manager.h"
#include "app/desktop/desktop_window_size.h"
#include "app/desktop/desktop_window_startup.h"
#include "app/main/app_look.h"
#include "app/main/desktop_scroll_install.h"
#include "app/main/main_widget.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_navigator.h"
#include "app/managers/root_providers.h"
#include "app/services/desktop_updater.h"
#include "app/utils/logger.h"
#include "nicprobe/lib/nicprobe_plugin_loader.h"
#include "platform/app_config.h"
#include "platform/app_control.h"
#include "platform/input_clock.h"
#include "platform/media_engine/media_workers.h"
#include "platform/media_engine/vlc_media_engine.h"
#include "platform/platform_services.h"
#include "platform/qt_window_manager.h"
#include "toolkit/fire_and_forget.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMutex>
#include <QScreen>
#include <QSet>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr auto kTag = "main";
constexpr auto kMainWidgetTag = "_MainWidget";

// The media engine is ready to make players once installed; a headless run (tests, CI) has
// no sound card, so it plays into the dummy audio output.
void initializeMediaEngine()
{
    const bool headless = QGuiApplication::platformName() == QLatin1String("offscreen");
    static platform::VlcMediaEngine engine(headless ? QStringList{QStringLiteral("--aout=adummy")} : QStringList{});
    platform::installMediaEngine(&engine);
    Logger::info(kTag, QStringLiteral("media engine: libVLC ") + platform::VlcMediaEngine::version());
}

// Creates the application's folders under Documents; a failure is logged, not shown.
void startDesktopFileManager(DesktopFileManager &files)
{
    toolkit::fireAndForget(files.initialize(), QStringLiteral("DesktopFileManager"));
}

// The toolkit's own texts (its dialogs, context menus and buttons) in Korean.
void installToolkitTranslations(QApplication &app)
{
    static QTranslator translator;
    if (translator.load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&translator);
    else
        Logger::warning(kTag, QStringLiteral("qtbase_ko.qm not found; the toolkit's own texts stay in English"));
}

// The player allocates and frees buffers of a few hundred KiB all the time (stream segments,
// decoded pictures). By default the allocator raises its threshold for mapping such blocks
// each time one is freed, after which they come from the heap and their memory stays with
// the process; over an hour that kept some 15 MB more than a fixed threshold does. Fixing it
// at the allocator's default start value gives them back to the system when freed.
void keepLargeBlocksMapped()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

// The scale the listener asked for (QT_SCALE_FACTOR), 1 when none or none readable.
double askedScaleFactor()
{
    bool ok = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && factor > 0.0 ? factor : 1.0;
}

// On a screen whose usable area is lower than the smallest window (a 1080-line screen at
// 175 % and more) the window's title bar or its bottom tabs would lie off the screen. The
// application is then drawn at the smaller scale that makes the window fit. Qt takes its
// scale only when the application object is made, so a bare one made first reads the
// primary screen (where the window comes up) and goes. It loads none of the input
// plug-ins the environment names: they are the application's, which loads them itself.
// Answers the scale chosen, if any; the environment keeps the listener's own setting.
std::optional<double> fitScaleToScreen(int argc, char **argv)
{
    std::vector<char *> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "-plugin") == 0 && i + 1 < argc)
            ++i;
        else
            arguments.push_back(argv[i]);
    }
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    const QByteArray genericPlugins = qgetenv("QT_QPA_GENERIC_PLUGINS");
    qunsetenv("QT_QPA_GENERIC_PLUGINS");
    QSize area;
    {
        QGuiApplication probe(count, arguments.data());
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry().size();
    }
    if (!genericPlugins.isNull())
        qputenv("QT_QPA_GENERIC_PLUGINS", genericPlugins);
    const std::optional<double> factor = DesktopWindowSize::fittingScaleFactor(askedScaleFactor(), area);
    if (factor)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(*factor, 'f', 2));
    return factor;
}

// Qt's own messages while the application objects are made, each printed once: the bare
// application that reads the screen and the real one meet the same environment and say the
// same things (a session type ignored, a plug-in or a runtime folder missing).
class StartMessagesOnce
{
public:
    StartMessagesOnce() { s_previous = qInstallMessageHandler(&StartMessagesOnce::handle); }
    ~StartMessagesOnce()
    {
        qInstallMessageHandler(s_previous);
        const QMutexLocker locked(&s_mutex);
        s_said.clear();
    }
    StartMessagesOnce(const StartMessagesOnce &) = delete;
    StartMessagesOnce &operator=(const StartMessagesOnce &) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        const QString said = QString::number(type) + QLatin1Char(' ') + QLatin1String(context.category) + QLatin1Char(' ') + message;
        {
            const QMutexLocker locked(&s_mutex);
            if (s_said.contains(said))
                return;
            s_said.insert(said);
        }
        s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QMutex s_mutex;
    static inline QSet<QString> s_said;
};

// The application from its start to its end, with everything it made gone when it returns.
int runApplication(int argc, char **argv)
{
    AppManager::isFirstStart = true;

    // Every line of every kind goes to the console with its level and time stamp: the
    // application's, the layers' below it and Qt's own.
    Logger::loggerLevel = LoggingLevel::Debug;
    Logger::buildLoggingLevel = BuildLoggingLevel::Item;
    Logger::loggingMode = LoggingMode::Debug;
    Logger::showTimestamp = true;
    Logger::installToolkitSink();
    Logger::installQtMessageHandler();

    const QByteArray askedScale = qgetenv("QT_SCALE_FACTOR");
    std::optional<StartMessagesOnce> startMessagesOnce(std::in_place);
    const std::optional<double> fittedScale = fitScaleToScreen(argc, argv);
    QApplication app(argc, argv);
    startMessagesOnce.reset();
    // The scale is taken; the programs the application starts get the listener's own.
    if (fittedScale) {
        if (askedScale.isNull())
            qunsetenv("QT_SCALE_FACTOR");
        else
            qputenv("QT_SCALE_FACTOR", askedScale);
    }
    // Last before the application goes: a player still stopping (its stream server went silent)
    // is waited for briefly, then left to the end of the process.
    struct WaitForMediaWorkers
    {
        ~WaitForMediaWorkers() { platform::MediaWorkers::waitForAll(std::chrono::seconds(2)); }
    } waitForMediaWorkers;
    QCoreApplication::setApplicationName(QStringLiteral("VAV dod"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DOD_PRODUCT_VERSION));
    // Korean texts, dates and numbers whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    if (fittedScale) {
        // What the window is drawn at: the fitted factor times the screen's own (a screen
        // scaled by the window system, QT_SCREEN_SCALE_FACTORS).
        const QScreen *screen = QGuiApplication::primaryScreen();
        const double drawnAt = screen ? screen->devicePixelRatio() : *fittedScale;
        Logger::info(kTag, QStringLiteral("the screen's usable area is lower than the window; drawn at scale ") + QString::number(drawnAt, 'g', 3));
    }
    // Lists drag with touch, pens and touch pads; the mouse wheel scrolls them.
    DesktopScrollInstall scrollInstall;
    // A double click is told by when the listener clicked, not when a busy loop got to it.
    platform::InputClock::watch();
    installToolkitTranslations(app);
    setUpAppLook(app);
    Logger::debug(kMainWidgetTag, QStringLiteral("main Function Start!"));
    loadNicprobePlugin(QCoreApplication::applicationDirPath());
    vav_auth_webview::installEngineWebView();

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

    // Outlives the window, whose title bar shows its state.
    DesktopUpdater updater(DesktopUpdater::production());
    // The window comes up on its own once it can be shown; nothing below waits for it.
    QWidget window;
    platform::QtWindowManager windowManager(&window);
    platform::installWindowManager(&windowManager);
    DesktopWindowStartup::start(windowManager);

    initializeMediaEngine();
    Logger::debug(kMainWidgetTag, QStringLiteral("main Function : runApp!"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *mainWidget = new MainWidget(MainWidget::applicationRoutes(), nullptr, &updater);
    startDesktopFileManager(mainWidget->navigatorManager()->providers().desktopFileManager());
    layout->addWidget(mainWidget);
    const int exitCode = app.exec();
    platform::installWindowManager(nullptr);
    return exitCode;
}

} // namespace

int main(int argc, char **argv)
{
    keepLargeBlocksMapped();
    const int exitCode = runApplication(argc, argv);
    // A restart asked to stay in this process starts the program again here, once the
    // application has ended as a quit ends it.
    platform::restartInPlaceIfAsked();
    return exitCode;
}
