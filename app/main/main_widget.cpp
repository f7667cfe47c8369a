#include "app/main/main_widget.h"

#include "app/desktop/desktop_window_state_detect_widget.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_connectivity.h"
#include "app/managers/manager_navigator.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/root_providers.h"
#include "app/managers/setting_register.h"
#include "app/routes/goto_screen_factory.h"
#include "app/routes/route_main.h"
#include "app/routes/route_splash.h"
#include "app/routes/screen_page_factory.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/app_lifecycle_detect_widget.h"
#include "app/widgets/desk_top_window_title_bar.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_sleep_stop.h"
#include "app/widgets/dialogs/player_dialogs.h"
#include "app/widgets/dialogs/screen_dialogs.h"
#include "app/widgets/panels/panel_simple_mode.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QCoreApplication>
#include <QPalette>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// The connectivity service's stop dialog, drawn on the root navigator.
void installStopperDialog(ConnectivityManager &connectivity, QPointer<QWidget> context)
{
    connectivity.setStopperDialogPresenter(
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

// What the preferences store has to tell the listener: that settings cannot be written (they
// hold for this run only), or that a broken file lost the sign-in or settings. Each is told
// once, on the root navigator, after whatever changed the setting has finished and once the
// main page is up: the store learns both during the start-up, and the main page replaces
// the splash with everything that lies over it.
struct PreferencesNotice
{
    QPointer<QWidget> context;
    bool mainPageUp = false;
    QStringList due;
    // Keys read with a value of the wrong kind: told together, those found by the time the
    // main page is up in one notice.
    QStringList unreadable;

    void tell(const QString &message)
    {
        due.append(message);
        showWhenDue();
    }

    void showWhenDue()
    {
        if (!mainPageUp || !context)
            return;
        const QString unreadableMessage = MainWidget::unreadableSettingsMessage(std::exchange(unreadable, {}));
        if (!unreadableMessage.isEmpty())
            due.append(unreadableMessage);
        for (const QString &message : std::exchange(due, {})) {
            OnebuttonDialogOptions options;
            options.icon = DialogIcon::exclamation;
            auto dialog = showOnebuttonDialog(context, message, options);
            toolkit::fireAndForget(std::move(dialog), QStringLiteral("Preferences"));
        }
    }
};

void installPreferencesNotice(const std::shared_ptr<PreferencesNotice> &notice)
{
    const auto tell = [notice](const QString &message) {
        if (!notice->context)
            return;
        QMetaObject::invokeMethod(
            notice->context.data(), [notice, message] { notice->tell(message); }, Qt::QueuedConnection);
    };
    platform::preferences().setWriteFailureHandler([tell] { tell(MainWidget::kSettingsNotKeptMessage); });
    platform::preferences().setRecoveryHandler([tell](const platform::Preferences::Recovery &recovery) {
        const QString message = MainWidget::settingsNotRecoveredMessage(recovery);
        if (!message.isEmpty())
            tell(message);
    });
    platform::preferences().setUnreadableValueHandler([notice](const QString &key) {
        if (!notice->context)
            return;
        notice->unreadable.append(key);
        QMetaObject::invokeMethod(
            notice->context.data(), [notice] { notice->showWhenDue(); }, Qt::QueuedConnection);
    });
}

// What the services show and do through the screen layer: the player's dialogs, the stop
// dialog of the sleep timer and the screens of in-app links, on the root navigator, and the
// screens that widgets open.
RootProviders::ScreenHooks screenHooks(QPointer<QWidget> rootNavigator)
{
    RootProviders::ScreenHooks hooks;
    hooks.playerDialogs = [rootNavigator] { return std::make_shared<RootNavigatorPlayerDialogs>(rootNavigator.data()); };
    hooks.gotoScreens = [](GotoManager &links, toolkit::AppContext context) {
        return std::make_unique<GotoScreenFactory>(links, std::move(context));
    };
    hooks.screenPages = std::make_shared<ScreenPageFactory>();
    hooks.dialogs = std::make_shared<ScreenDialogs>();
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

// A palette part of the way from one to another (t from 0 to 1), colour by colour.
QPalette mixedPalette(const QPalette &from, const QPalette &to, double t)
{
    QPalette mixed = to;
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        const auto group = static_cast<QPalette::ColorGroup>(g);
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto role = static_cast<QPalette::ColorRole>(r);
            const QColor a = from.color(group, role);
            const QColor b = to.color(group, role);
            if (a == b)
                continue;
            mixed.setColor(group, role,
                           QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t));
        }
    }
    return mixed;
}

} // namespace

const QString MainWidget::kSettingsNotKeptMessage = QStringLiteral("설정을 저장할 수 없어 바꾼 설정이 다음 실행 때 유지되지 않습니다.");
const QString MainWidget::kSignInNotRecoveredMessage = QStringLiteral("설정 파일이 손상되어 로그인 정보를 되살리지 못했습니다. 다시 로그인해 주세요.");
const QString MainWidget::kSettingsNotRecoveredMessage = QStringLiteral("설정 파일이 손상되어 설정을 되살리지 못했습니다. 설정을 다시 확인해 주세요.");
const QString MainWidget::kSignInAndSettingsNotRecoveredMessage =
    QStringLiteral("설정 파일이 손상되어 로그인 정보와 설정을 되살리지 못했습니다. 다시 로그인하고 설정을 확인해 주세요.");

QString MainWidget::settingsNotRecoveredMessage(const platform::Preferences::Recovery &recovery)
{
    // The sign-in, and what the listener chose; what the application keeps of its own (sent
    // chats, listened episodes, poll answers) is a history, not something the listener set.
    const auto anyLost = [&recovery](SettingKind kind) {
        const QStringList keys = SettingRegister::keysOf(kind);
        return std::any_of(keys.cbegin(), keys.cend(), [&recovery](const QString &key) { return recovery.mayHaveLost(key); });
    };
    const bool signInLost = anyLost(SettingKind::signIn);
    const bool settingsLost = anyLost(SettingKind::chosen);
    if (signInLost && settingsLost)
        return kSignInAndSettingsNotRecoveredMessage;
    if (signInLost)
        return kSignInNotRecoveredMessage;
    return settingsLost ? kSettingsNotRecoveredMessage : QString();
}

QString MainWidget::unreadableSettingsMessage(const QStringList &keys)
{
    // Named as the settings screen and the menus name them; what the application keeps of its
    // own has no name: nothing for the listener to check.
    const QStringList shown = SettingRegister::namesOf(keys);
    if (shown.isEmpty())
        return {};
    return QStringLiteral("설정 파일에 저장된 %1 값을 읽을 수 없어 기본값으로 되돌렸습니다. 설정을 다시 확인해 주세요.")
        .arg(shown.join(QStringLiteral(", ")));
}

AppRouteGenerator MainWidget::applicationRoutes()
{
    // Simple mode lies over the main screen while it is on.
    RouteMain::setSimpleModePanelBuilder([](const toolkit::AppContext &context) -> QWidget * { return new PanelSimpleMode(context); });
    return AppRouteGenerator([](const toolkit::AppContext &context) -> QWidget * { return new RouteSplash(context); },
                             [](const toolkit::AppContext &context) -> QWidget * { return new RouteMain(context); });
}

QWidget *MainWidget::onPageBackground(QWidget *page)
{
    if (!page->autoFillBackground()) {
        page->setAutoFillBackground(true);
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, RoziziTheme::color(ThemeColor::windowDark));
        page->setPalette(palette);
    }
    return page;
}

DeskTopWindowTitleBar *MainWidget::windowChrome(QWidget *rootNavigator, RootProviders &providers, DesktopUpdater *updater,
                                                const QString &runningVersion)
{
    DeskTopWindowTitleBar::Services bar;
    bar.windowManager = &platform::windowManager();
    bar.updater = updater;
    bar.settings = &providers.appSettingManager();
    bar.dialogContext = rootNavigator;
    bar.runningVersion = runningVersion;
    return new DeskTopWindowTitleBar(pageArea(rootNavigator, providers), std::move(bar));
}

MainWidget::MainWidget(AppRouteGenerator routes, QWidget *parent, DesktopUpdater *updater)
    : QWidget(parent)
    , m_routes(std::move(routes))
    , m_manager(new NavigatorManager)
{
    Logger::debug("_MainWidget", QStringLiteral("main widget build!"));

    toolkit::Navigator::Options options;
    options.key = m_manager->rootNaviKey();
    options.initialRoute = AppRouteGenerator::kSplash;
    auto preferencesNotice = std::make_shared<PreferencesNotice>();
    options.onGenerateRoute = [this, preferencesNotice](const toolkit::RouteSettings &settings) -> toolkit::Route * {
        const QString name = settings.name;
        if (name == AppRouteGenerator::kMain) {
            // On the next turn the main page stands on the navigator, where nothing takes it away.
            QMetaObject::invokeMethod(
                this,
                [notice = preferencesNotice] {
                    notice->mainPageUp = true;
                    notice->showWhenDue();
                },
                Qt::QueuedConnection);
        }
        return new toolkit::PageRoute(
            [this, name] {
                return onPageBackground(m_routes.generate(name, m_manager->appContext()));
            },
            settings);
    };
    m_rootNavigator = new toolkit::Navigator(options);
    RootProviders &providers = m_manager->providers();
    providers.setScreenHooks(screenHooks(m_rootNavigator.data()));
    // Every page, dialog and overlay of the root navigator lies under the title bar.
    m_titleBar = windowChrome(m_rootNavigator, providers, updater, QCoreApplication::applicationVersion());
    m_manager->setChild(m_titleBar);
    installStopperDialog(providers.connectivityManager(), m_rootNavigator.data());
    preferencesNotice->context = m_rootNavigator.data();
    installPreferencesNotice(preferencesNotice);

    // The application takes the channel's colour whenever the theme changes, over 200 ms.
    RoziziTheme &theme = providers.roziziTheme();
    m_rootNavigator->setPalette(theme.palette(m_rootNavigator->palette()));
    connect(&theme, &RoziziTheme::changed, m_rootNavigator, [this, &theme] {
        if (!m_rootNavigator)
            return;
        const QPalette from = m_rootNavigator->palette();
        const QPalette to = theme.palette(from);
        const qint64 start = toolkit::animationTicker().nowMs();
        m_themeTransition = toolkit::animationTicker().everyFrame([this, from, to, start] {
            const double t = std::min(1.0, double(toolkit::animationTicker().nowMs() - start) / kThemeChangeMs);
            if (m_rootNavigator)
                m_rootNavigator->setPalette(t >= 1.0 ? to : mixedPalette(from, to, t));
            if (t >= 1.0)
                QMetaObject::invokeMethod(
                    this, [this] { m_themeTransition.stop(); }, Qt::QueuedConnection);
        });
    });

    auto *lifecycle = new AppLifecycleDetectWidget(m_manager, [](AppLifecycleState state) {
        if (state == AppLifecycleState::resumed)
            AppManager::onResumed();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lifecycle);
}
