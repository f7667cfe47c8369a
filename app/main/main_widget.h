#pragma once

#include "app/routes/app_route_generator.h"
#include "platform/preferences.h"
#include "toolkit/animation_ticker.h"
#include "toolkit/navigator.h"

#include <QPointer>
#include <QWidget>

class DeskTopWindowTitleBar;
class DesktopUpdater;
class NavigatorManager;
class RootProviders;

// The root of the application's widget tree: the lifecycle watch around the navigator
// manager, which holds the services of the run (their screen-side parts installed here),
// then the window's own title bar over the page area: the window-state watch around the
// application's root navigator ("/splash" first, then "/main"; dialogs are drawn on it), with
// the self-updater's overlay above it when an updater is given. Pages are built with the
// services and take the theme's channel colour, changing to a new one over 200 ms. Settings
// that cannot be written, a broken preferences file that lost the sign-in or settings, and
// settings whose stored value was of the wrong kind, are each told to the listener once, when
// the main page is up (kSettingsNotKeptMessage, settingsNotRecoveredMessage,
// unreadableSettingsMessage).
class MainWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kThemeChangeMs = 200;
    // Shown once when the preferences cannot be written.
    static const QString kSettingsNotKeptMessage;
    // Shown once when a broken preferences file lost the sign-in, the settings or both.
    static const QString kSignInNotRecoveredMessage;
    static const QString kSettingsNotRecoveredMessage;
    static const QString kSignInAndSettingsNotRecoveredMessage;
    // The one of the three that names what the recovery may have lost; "" when it kept the
    // sign-in and every setting.
    static QString settingsNotRecoveredMessage(const platform::Preferences::Recovery &recovery);
    // Shown once for the settings whose stored values were of the wrong kind (a text where the
    // volume's number belongs) and went back to their defaults, naming them as the settings
    // screen does; "" when none of the keys is one the listener set.
    static QString unreadableSettingsMessage(const QStringList &keys);

    explicit MainWidget(AppRouteGenerator routes = AppRouteGenerator(), QWidget *parent = nullptr,
                        DesktopUpdater *updater = nullptr);

    // The application's own pages: the start-up screen and the main page.
    static AppRouteGenerator applicationRoutes();
    // The window itself is transparent; the page area is not: a page that paints no
    // background of its own gets the page area's colour. Answers page.
    static QWidget *onPageBackground(QWidget *page);
    // The window's chrome as the application composes it around its root navigator (or any
    // page that stands in its place): the title bar over the page area, the window-state watch
    // around the page, with the self-updater's overlay when an updater is given (its check
    // starts when runningVersion is known). Dialogs of the bar are shown on the page.
    static DeskTopWindowTitleBar *windowChrome(QWidget *rootNavigator, RootProviders &providers, DesktopUpdater *updater = nullptr,
                                               const QString &runningVersion = QString());

    NavigatorManager *navigatorManager() const { return m_manager; }
    toolkit::Navigator *rootNavigator() const { return m_rootNavigator; }
    DeskTopWindowTitleBar *titleBar() const { return m_titleBar; }

private:
    AppRouteGenerator m_routes;
    NavigatorManager *m_manager;
    QPointer<toolkit::Navigator> m_rootNavigator;
    DeskTopWindowTitleBar *m_titleBar = nullptr;
    toolkit::AnimationTicker::Handle m_themeTransition;
};
