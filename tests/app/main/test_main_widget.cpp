/*
 * Runs the root widget on a virtual clock and checks its first route, its dialogs, its theme
 * colour and the texts it picks for damaged settings. The widget tests build a MainWidget, advance
 * the clock so that routes and animations move on, and then look at the root navigator's current
 * route. AppManager's first-start flag and the installed preferences outlive a single widget, so
 * what a test sets there can reach the next one. The message tests call static functions and need
 * neither widget nor clock.
 */
#include "app/main/main_widget.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_connectivity.h"
#include "app/managers/manager_navigator.h"
#include "app/managers/manager_station.h"
#include "app/managers/root_providers.h"
#include "app/routes/route_pages.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "platform/platform_services.h"
#include "testkit/fake_time.h"
#include "tests/support/fake_window_manager.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Gives null when the top route is not modal and also when its content is another kind of widget.
// A null therefore means that no such dialog is on top; one lying under another route is not
// found.
OnebuttonDialog *dialogOnTop(toolkit::Navigator *navigator)
{
    auto *route = qobject_cast<toolkit::ModalRoute *>(navigator->currentRoute());
    return route ? qobject_cast<OnebuttonDialog *>(route->content()) : nullptr;
}

TEST(MainWidget, StartsOnTheSplashRouteOfTheRootNavigator)
{
    // Stands before the widget so that the clock is in place when the widget is built and, as
    // locals go in reverse order, still there when it is destroyed.
    fakes::VirtualTime time;
    AppManager::isFirstStart = true; // as the entry routine sets it
    MainWidget root;
    root.resize(432, 768);
    root.show();
    time.advance(400);
    ASSERT_NE(root.rootNavigator(), nullptr);
    const toolkit::Route *route = root.rootNavigator()->currentRoute();
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->settings().name, QStringLiteral("/splash"));
    const auto *page = qobject_cast<const toolkit::PageRoute *>(route);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->page(), nullptr);
    EXPECT_EQ(page->page()->objectName(), QStringLiteral("RouteSplash"));
}

TEST(MainWidget, TheConnectivityStopDialogIsDrawnOnTheRootNavigator)
{
    fakes::VirtualTime time;
    MainWidget root;
    root.resize(432, 768);
    root.show();
    time.advance(400);

    // Taken from this widget's own providers, so the dialog has to find its way to this widget's
    // root navigator.
    ConnectivityManager &connectivity = root.navigatorManager()->providers().connectivityManager();
    connectivity.showStopperDialog();
    time.advance(400);
    OnebuttonDialog *dialog = dialogOnTop(root.rootNavigator());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(connectivity.isStopperDialogShowing());
    bool shownMessage = false;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        shownMessage |= label->text() == ConnectivityManager::kDefaultStopperMessage;
    EXPECT_TRUE(shownMessage);

    QTest::mouseClick(dialog->button(), Qt::LeftButton);
    time.advance(400);
    EXPECT_EQ(dialogOnTop(root.rootNavigator()), nullptr);
    EXPECT_FALSE(connectivity.isStopperDialogShowing());
    time.advance(2000); // the guard's timer ends without effect
}

TEST(MainWidget, PreferencesThatCannotBeWrittenAreToldOnceOnTheMainPageUntilClosed)
{
    fakes::VirtualTime time;
    AppManager::isFirstStart = true;
    QTemporaryDir dir;
    // An ordinary file takes the place of the directory in blocker/preferences.json, so the
    // preferences file cannot be created and each write fails.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform::Preferences prefs(dir.filePath(QStringLiteral("blocker/preferences.json")));
    platform::installPreferences(&prefs);
    {
        // The inner block ends the widget's life while the preferences are still installed; the
        // pointer is cleared only after that, and before prefs itself is destroyed.
        MainWidget root;
        root.resize(432, 768);
        root.show();
        time.advance(400);

        const auto messageShown = [&] {
            OnebuttonDialog *dialog = dialogOnTop(root.rootNavigator());
            if (!dialog || !dialog->isVisible())
                return false;
            const auto labels = dialog->findChildren<QLabel *>();
            return std::any_of(labels.cbegin(), labels.cend(),
                               [](const QLabel *label) { return label->text() == MainWidget::kSettingsNotKeptMessage; });
        };
        // A write during the start-up fails: the splash, which the main page replaces with
        // all that lies over it, says nothing.
        prefs.setBool(QStringLiteral("SimpleMode"), true);
        // Writes at once, so the failure is already recorded when the next line asks for it.
        prefs.flush();
        ASSERT_TRUE(prefs.hasFailedToWrite());
        time.advance(1000);
        EXPECT_EQ(dialogOnTop(root.rootNavigator()), nullptr);

        // The future stands for the pushed page's result, so its not being ready further down
        // shows that the page has not been closed.
        auto opened = routepages::pushNamedReplacingAll(root.rootNavigator(), AppRouteGenerator::kMain);
        ASSERT_TRUE(testing_support::waitUntil(
            [&] {
                // The virtual clock moves only when told to, so each poll takes it 100 ms further.
                time.advance(100);
                return messageShown();
            },
            5000));
        // It stays once the splash has gone, until the listener closes it.
        time.advance(5000);
        // The main page and the dialog over it; a splash left behind would make three.
        ASSERT_EQ(root.rootNavigator()->routes().size(), 2);
        EXPECT_EQ(root.rootNavigator()->routes().first()->settings().name, AppRouteGenerator::kMain);
        EXPECT_FALSE(opened.isReady()); // the main page stays
        EXPECT_TRUE(messageShown());
        QTest::mouseClick(dialogOnTop(root.rootNavigator())->button(), Qt::LeftButton);
        time.advance(400);
        EXPECT_EQ(dialogOnTop(root.rootNavigator()), nullptr);

        // Told once: later failed writes say nothing more.
        prefs.setBool(QStringLiteral("SimpleMode"), false);
        // The value went from true to false, so this flush has a change to write and fails again.
        prefs.flush();
        time.advance(400);
        EXPECT_EQ(dialogOnTop(root.rootNavigator()), nullptr);
    }
    platform::installPreferences(nullptr);
    AppManager::resetForTesting();
}

TEST(MainWidget, PagesAreBuiltWithTheRootsServicesAndClosingTheWindowMakesNoPlayer)
{
    fakes::VirtualTime time;
    fakes::FakeWindowManager window;
    AppManager::isFirstStart = true;
    const StationManager *stationsOfSplash = nullptr;
    // The builder stands in for the splash: it notes which StationManager the page's context hands
    // out and returns an empty widget. Comparing addresses below proves that pages get the root's
    // own instance and not a second one.
    MainWidget root(AppRouteGenerator([&](const toolkit::AppContext &context) {
        stationsOfSplash = &context.get<StationManager>();
        return new QWidget;
    }));
    time.advance(400);
    RootProviders &providers = root.navigatorManager()->providers();
    EXPECT_EQ(stationsOfSplash, &providers.stationManager());
    // The application takes the theme's channel colour, over 200 ms.
    const QColor before = root.rootNavigator()->palette().color(QPalette::Highlight);
    providers.stationManager().setCurrentChannelIndex(1);
    // Halfway through, the colour must differ from both ends, which a jump at the start or at the
    // end would not pass. The full duration added afterwards brings the total to one and a half
    // times the change, well past its end.
    time.advance(MainWidget::kThemeChangeMs / 2);
    const QColor midway = root.rootNavigator()->palette().color(QPalette::Highlight);
    EXPECT_NE(midway, before);
    EXPECT_NE(midway, RoziziTheme::channelColor(1));
    time.advance(MainWidget::kThemeChangeMs);
    EXPECT_EQ(root.rootNavigator()->palette().color(QPalette::Highlight), RoziziTheme::channelColor(1));

    // Closed during the start-up, before any player exists: nothing is made to be released.
    Q_EMIT window.closed();
    // Lets work that is due now run without moving the time on.
    time.advance(0);
    EXPECT_EQ(providers.existingPlayerProvider(), nullptr);
    AppManager::resetForTesting();
}

// The notices of a damaged file name what the register says the listener set or signs in
// with, in the register's order, and stay silent on what the application keeps of its own.
TEST(MainWidgetSettingsNotices, NameWhatTheListenerSetOrTheSignInAndNothingTheAppKeeps)
{
    // Builds the expected notice around the given names, so the rows below state only the part
    // that varies.
    const auto named = [](const QString &names) {
        return QStringLiteral("설정 파일에 저장된 %1 값을 읽을 수 없어 기본값으로 되돌렸습니다. 설정을 다시 확인해 주세요.").arg(names);
    };
    // In the first row HideUser is passed before VolumeForDesktop, yet the volume is named first,
    // and chatList is left out. In the second, two keys give a single name. In the third nothing
    // is left to name, an unknown key included, and the message is empty.
    const struct
    {
        QStringList keys;
        QString message;
    } unreadable[] = {
        {{QStringLiteral("HideUser"), QStringLiteral("chatList"), QStringLiteral("VolumeForDesktop")}, named(QStringLiteral("음량, 차단한 사용자 숨기기"))},
        {{QStringLiteral("signOut"), QStringLiteral("user")}, named(QStringLiteral("로그인 정보"))},
        {{QStringLiteral("MyPollSelect-10001"), QStringLiteral("keyboardHeight"), QStringLiteral("unknown")}, QString()},
    };
    for (const auto &c : unreadable)
        EXPECT_EQ(MainWidget::unreadableSettingsMessage(c.keys), c.message) << c.keys.join(u' ').toStdString();

    // Builds a recovery from keys lost by name and from stretches of the file that could not be
    // read, each given by the keys on either side of it.
    const auto lost = [](QStringList keys, QList<std::pair<QString, QString>> unread = {}) {
        platform::Preferences::Recovery recovery;
        recovery.lost = std::move(keys);
        recovery.unread = std::move(unread);
        return recovery;
    };
    // The bounds of a stretch do not count as lost: guide_shown alone brings the settings notice,
    // but as the end of a stretch it brings none. An empty second key means that the stretch runs
    // to the end of the file; after keyboardHeight that takes in signOut, so the sign-in is named
    // together with the settings.
    const struct
    {
        const char *what;
        platform::Preferences::Recovery recovery;
        QString message;
    } recovered[] = {
        {"a history cut", lost({QStringLiteral("chatList"), QStringLiteral("listenPodcastList")}), QString()},
        {"the guide", lost({QStringLiteral("guide_shown")}), MainWidget::kSettingsNotRecoveredMessage},
        {"the sign-in", lost({QStringLiteral("signOut")}), MainWidget::kSignInNotRecoveredMessage},
        // The file's keys stand sorted: between these two stood only what the app keeps.
        {"a stretch among the kept", lost({}, {{QStringLiteral("WindowOpacity"), QStringLiteral("guide_shown")}}), QString()},
        {"a stretch to the end", lost({}, {{QStringLiteral("keyboardHeight"), QString()}}), MainWidget::kSignInAndSettingsNotRecoveredMessage},
    };
    for (const auto &c : recovered)
        EXPECT_EQ(MainWidget::settingsNotRecoveredMessage(c.recovery), c.message) << c.what;
}

} // namespace
