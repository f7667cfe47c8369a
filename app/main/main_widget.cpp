#include "app/main/main_widget.h"

#include "app/managers/manager_app.h"
#include "app/managers/manager_connectivity.h"
#include "app/managers/manager_navigator.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/root_providers.h"
#include "app/routes/goto_screen_factory.h"
#include "app/routes/route_main.h"
#include "app/routes/route_splash.h"
#include "app/utils/desktop_window_state_detect_widget.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/app_lifecycle_detect_widget.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_sleep_stop.h"
#include "app/widgets/dialogs/player_dialogs.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QCoreApplication>
#include <QPalette>
#include <QVBoxLayout>

namespace {

// The connectivity service's stop dialog, drawn on the root navigator.
void installStopperDialog(QPointer<QWidget> context)
{
    ConnectivityManager::instance().setStopperDialogPresenter(
        [context](const QString &message, std::function<void()> onClosed) {
            if (!context) {
                if (onClosed)
                    onClosed();
                return;
            }
            OnebuttonDialogOptions options;
            options.icon = DialogIcon::exclamation;
            options.onTapAction = [onClosed](QPointer<QWidget>) -> QCoro::Task<void> {
                if (onClosed)
                    onClosed();
                co_return;
            };
            auto shown = showOnebuttonDialog(context, message, options);
            toolkit::fireAndForget(std::move(shown), QStringLiteral("ConnectivityManager"));
        });
}

// What the services show and do through the screen layer: the player's dialogs, the stop
// dialog of the sleep timer and the screens of in-app links, on the root navigator.
RootProviders::ScreenHooks screenHooks(QPointer<QWidget> rootNavigator)
{
    RootProviders::ScreenHooks hooks;
    hooks.playerDialogs = [rootNavigator] { return std::make_shared<RootNavigatorPlayerDialogs>(rootNavigator.data()); };
    hooks.gotoScreens = [](GotoManager &links) { return std::make_unique<GotoScreenFactory>(links); };
    hooks.showStopDialog = [rootNavigator](QString message) { return showSleepStopDialog(rootNavigator, std::move(message)); };
    hooks.quit = []() -> QCoro::Task<void> {
        QCoreApplication::quit();
        co_return;
    };
    return hooks;
}

// The page area keeps the window at its size; closing the window releases the player once
// its engine has been set up (a player not made yet is left alone).
QWidget *pageArea(QWidget *rootNavigator, RootProviders &providers)
{
    DesktopWindowStateDetectWidget::PlayerRelease release{
        [&providers] {
            const PlayerProvider *player = providers.existingPlayerProvider();
            return player && player->handlerInitialized();
        },
        [&providers] { return providers.playerProvider().dispose(); }};
    return new DesktopWindowStateDetectWidget(rootNavigator, std::move(release), platform::windowManager());
}

} // namespace

AppRouteGenerator MainWidget::applicationRoutes()
{
    return AppRouteGenerator([](const toolkit::AppContext &context) -> QWidget * { return new RouteSplash(context); },
                             [](const toolkit::AppContext &context) -> QWidget * { return new RouteMain(context); });
}

QWidget *MainWidget::onPageBackground(QWidget *page)
{
    if (!page->autoFillBackground()) {
        page->setAutoFillBackground(true);
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, QColor(0x26, 0x26, 0x26));
        page->setPalette(palette);
    }
    return page;
}

MainWidget::MainWidget(AppRouteGenerator routes, QWidget *parent)
    : QWidget(parent)
    , m_routes(std::move(routes))
    , m_manager(new NavigatorManager)
{
    Logger::debug("_MainWidget", QStringLiteral("main widget build!"));

    toolkit::Navigator::Options options;
    options.key = m_manager->rootNaviKey();
    options.initialRoute = AppRouteGenerator::kSplash;
    options.onGenerateRoute = [this](const toolkit::RouteSettings &settings) -> toolkit::Route * {
        const QString name = settings.name;
        return new toolkit::PageRoute(
            [this, name] {
                return onPageBackground(m_routes.generate(name, m_manager->appContext()));
            },
            settings);
    };
    m_rootNavigator = new toolkit::Navigator(options);
    RootProviders &providers = m_manager->providers();
    providers.setScreenHooks(screenHooks(m_rootNavigator.data()));
    m_manager->setChild(pageArea(m_rootNavigator, providers));
    installStopperDialog(m_rootNavigator.data());

    // The application takes the channel's colour whenever the theme changes.
    RoziziTheme &theme = providers.roziziTheme();
    const auto applyTheme = [navigator = m_rootNavigator, &theme] {
        if (navigator)
            navigator->setPalette(theme.palette(navigator->palette()));
    };
    applyTheme();
    connect(&theme, &RoziziTheme::changed, m_rootNavigator, applyTheme);

    auto *lifecycle = new AppLifecycleDetectWidget(m_manager, [](AppLifecycleState state) {
        if (state == AppLifecycleState::resumed)
            AppManager::onResumed();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lifecycle);
}
