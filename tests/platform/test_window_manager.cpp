/*
 * Drives QtWindowManager against real QWidgets and checks the widget's own state afterwards: size
 * limits, flags, position, opacity and the order of reported events. The placement arithmetic is
 * tested apart from any window, through platform::placedInside with made-up screen areas, and then
 * again on the real screen, where corrections may arrive only after the event loop has run. The
 * last test covers SystemConnectivity::kindFrom, a plain mapping that needs no network backend.
 */
#include "platform/connectivity.h"
#include "platform/qt_window_manager.h"
#include "platform/system_connectivity.h"
#include "platform/window_manager.h"
#include "platform/window_placement.h"
#include "tests/support/test_helpers.h"

#include <QCoreApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

using platform::ConnectivityKind;
using platform::QtWindowManager;

namespace {

TEST(QtWindowManager, AppliesTheOptionsInALaterTurnThenCallsReady)
{
    QWidget window;
    QtWindowManager manager(&window);
    platform::WindowOptions options;
    // Equal minimum and maximum make the window a fixed one, so all three sizes can be checked
    // against the same value.
    options.size = options.minimumSize = options.maximumSize = QSize(300, 450);
    options.backgroundColor = QColor(0, 0, 0, 0);
    options.title = QStringLiteral("VAV dod");
    options.titleBarStyle = platform::TitleBarStyle::hidden;

    bool ready = false;
    QSize sizeWhenReady;
    manager.waitUntilReadyToShow(options, [&] {
        ready = true;
        // The size is taken inside the callback: this proves the options were in place before it
        // ran, not merely by the time the wait below ended.
        sizeWhenReady = window.size();
    });
    // No event loop has run since the call, so a callback made directly from waitUntilReadyToShow
    // would fail here.
    EXPECT_FALSE(ready);
    ASSERT_TRUE(testing_support::waitUntil([&] { return ready; }));
    EXPECT_EQ(sizeWhenReady, QSize(300, 450));
    EXPECT_EQ(window.minimumSize(), QSize(300, 450));
    EXPECT_EQ(window.maximumSize(), QSize(300, 450));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("VAV dod"));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    // Being ready does not show the window; that is left to the caller.
    EXPECT_FALSE(window.isVisible());
}

TEST(QtWindowManager, AFixedWindowTakesExactlyTheSizeItIsSetToAndAlignsToTheCorner)
{
    QWidget window;
    QtWindowManager manager(&window);
    manager.setSize(QSize(300, 450));
    // Fixing the size pins both limits to the current 300x450, so setSize has to come first.
    manager.setResizable(false);
    EXPECT_EQ(window.minimumSize(), QSize(300, 450));
    EXPECT_EQ(window.maximumSize(), QSize(300, 450));

    // Simple mode later sets a smaller size on the fixed window: it must take it.
    manager.setSize(QSize(200, 300));
    // With the limits still at 300x450 the widget would refuse 200x300, so setSize must move the
    // limits along with the size.
    EXPECT_EQ(manager.size(), QSize(200, 300));
    EXPECT_EQ(window.maximumSize(), QSize(200, 300));

    manager.show();
    manager.setAlignment(platform::WindowAlignment::bottomRight);
    const QRect area = window.screen()->availableGeometry();
    // The frame is compared, not the widget's inner area, so window decorations count too. Both
    // corners come from QRect, whose right and bottom are the last pixel inside, so they compare
    // directly.
    EXPECT_EQ(window.frameGeometry().bottomRight(), area.bottomRight());

    manager.setOpacity(0.49);
    // Compared with what the window reads back rather than with 0.49, because QWidget stores
    // opacity in coarse steps.
    EXPECT_DOUBLE_EQ(manager.opacity(), window.windowOpacity());

    const auto screen = manager.currentScreen();
    ASSERT_TRUE(screen.has_value());
    // The frame is in scaled pixels: a screen 1080 high in Qt's units with a factor of 2 has a
    // frame height of 2160, and dividing gives 1080 again.
    EXPECT_DOUBLE_EQ(screen->frame.height() / screen->scaleFactor, window.screen()->geometry().height());
}

TEST(WindowPlacement, AWindowGoesInsideAUsableAreaTitleBarFirst)
{
    const QRect left(0, 0, 1920, 1040);     // a task bar below
    const QRect right(1920, 0, 1280, 1024); // a lower screen to its right
    const QSize window(360, 640);
    struct Case
    {
        const char *name;
        QPoint at;
        QList<QRect> areas;
        QPoint expected;
    };
    // The limit on each axis is the area's far edge less the window's size: 1040 - 640 = 400 above
    // the task bar, 1024 - 640 = 384 on the lower screen, 3200 - 360 = 2840 at the far right. At x
    // 1700 the left screen shows 220 columns and the right one 140, so the left wins and x becomes
    // 1920 - 360 = 1560. Where the window is larger than the area, the top or left edge wins.
    const Case cases[] = {
        {"inside stays", {100, 100}, {left}, {100, 100}},
        {"across two screens side by side stays", {1800, 100}, {left, right}, {1800, 100}},
        {"over the lower screen's bottom edge", {1920, 600}, {left, right}, {1920, 384}},
        {"below the task bar", {1000, 900}, {left}, {1000, 400}},
        {"above the top edge", {1000, -200}, {left}, {1000, 0}},
        {"off every screen goes to the nearest", {5000, 5000}, {left, right}, {2840, 384}},
        {"far to the left", {-3000, 300}, {left, right}, {0, 300}},
        {"on the screen that shows most of it", {1700, -100}, {left, right}, {1560, 0}},
        {"taller than the area: top edge", {100, 300}, {QRect(0, 0, 960, 540)}, {100, 0}},
        {"wider than the area: left edge", {50, 0}, {QRect(0, 0, 300, 800)}, {0, 0}},
        {"an area beside the origin", {0, 0}, {QRect(-1280, 200, 1280, 1024)}, {-360, 200}},
        {"no area stays", {5000, 5000}, {}, {5000, 5000}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::placedInside(QRect(c.at, window), c.areas), c.expected);
    }
}

TEST(QtWindowManager, KeepsTheWindowInsideTheScreenWhereverItIsPut)
{
    QWidget window;
    // Without a frame, frameGeometry equals the widget's geometry, so the exact positions below
    // hold whatever decorations the platform draws.
    window.setWindowFlag(Qt::FramelessWindowHint);
    QtWindowManager manager(&window);
    const QRect area = window.screen()->availableGeometry();
    const auto inside = [&] { return area.contains(window.frameGeometry()); };

    // Taller than the screen: aligned to the bottom, its top (the title bar) stays in.
    manager.setFixedSize(QSize(360, area.height() + 200));
    manager.setAlignment(platform::WindowAlignment::bottomRight);
    // QRect::right() is the last column inside, hence the + 1 before the width of 360 is taken
    // off.
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(area.right() + 1 - 360, area.top()));

    // Shown at a place kept off every screen, it comes back.
    manager.setFixedSize(QSize(300, 450));
    window.move(area.right() + 4000, area.bottom() + 4000);
    manager.show();
    ASSERT_TRUE(testing_support::waitUntil(inside));

    // Grown at the screen's bottom edge (simple mode left), it moves up.
    window.move(area.left() + 10, area.bottom() + 1 - 450);
    ASSERT_TRUE(testing_support::waitUntil(inside));
    manager.setFixedSize(QSize(360, 640));
    ASSERT_TRUE(testing_support::waitUntil(inside));
    // Only the vertical position changes: the height grows from 450 to 640, so the top moves up by
    // 190 while the left edge keeps its offset of 10.
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(area.left() + 10, area.bottom() + 1 - 640));

    // Moved where no screen shows it by something other than a drag, it comes back.
    window.move(area.left() - 5000, area.top() - 5000);
    ASSERT_TRUE(testing_support::waitUntil(inside));
    // A window lying partly off the screen, as a drag by its title bar may leave it, stays.
    window.move(area.left() - 100, area.top() + 20);
    // That nothing happens cannot be waited for, so a few turns of the event loop give a queued
    // correction its chance to run before the position is checked.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(area.left() - 100, area.top() + 20));
}

TEST(QtWindowManager, ReportsTheWindowsStateChanges)
{
    QWidget window;
    QtWindowManager manager(&window);
    manager.setSize(QSize(200, 300));
    manager.show();

    QStringList events;
    auto record = [&](auto signal, const char *name) {
        // The name is captured by value because the parameter is gone once record returns, while
        // the events list is shared by all the connections.
        QObject::connect(&manager, signal, &manager, [&events, name] { events.append(QLatin1String(name)); });
    };
    record(&platform::IWindowManager::minimized, "minimized");
    record(&platform::IWindowManager::restored, "restored");
    record(&platform::IWindowManager::maximized, "maximized");
    record(&platform::IWindowManager::unmaximized, "unmaximized");
    record(&platform::IWindowManager::enteredFullScreen, "enteredFullScreen");
    record(&platform::IWindowManager::leftFullScreen, "leftFullScreen");
    record(&platform::IWindowManager::closed, "closed");

    manager.maximize();
    manager.unmaximize();
    manager.minimize();
    manager.restore();
    manager.setFullScreen(true);
    manager.setFullScreen(false);
    manager.close();
    // The whole list is compared, so an extra signal fails as well as a missing one: unmaximizing
    // or leaving full screen must not also report "restored". The test runs no event loop between
    // the calls and this check.
    EXPECT_EQ(events, (QStringList{"maximized", "unmaximized", "minimized", "restored", "enteredFullScreen", "leftFullScreen",
                                   "closed"}));
    EXPECT_FALSE(manager.isVisible());
}

TEST(QtWindowManager, WithoutAWindowDoesNothing)
{
    QtWindowManager manager;
    manager.setSize(QSize(200, 300));
    manager.show();
    manager.setAlignment(platform::WindowAlignment::bottomRight);
    EXPECT_FALSE(manager.isVisible());
    // QSize() is the invalid size, -1 by -1, which differs from an empty 0 by 0.
    EXPECT_EQ(manager.size(), QSize());
    EXPECT_DOUBLE_EQ(manager.opacity(), 1.0);
}

TEST(SystemConnectivity, KindFromTheNetworkInformation)
{
    using R = QNetworkInformation::Reachability;
    using M = QNetworkInformation::TransportMedium;
    struct Case
    {
        R reachability;
        M medium;
        ConnectivityKind interfaces;
        ConnectivityKind expected;
    };
    // Disconnected overrides both the medium and the interfaces. Online with no medium and no
    // interface kind gives other rather than none, since there is a connection of some sort. With
    // reachability unknown the medium is ignored even when given: WiFi with ethernet interfaces
    // answers ethernet.
    const Case cases[] = {
        {R::Disconnected, M::WiFi, ConnectivityKind::wifi, ConnectivityKind::none},
        {R::Online, M::WiFi, ConnectivityKind::ethernet, ConnectivityKind::wifi},
        {R::Online, M::Ethernet, ConnectivityKind::none, ConnectivityKind::ethernet},
        {R::Site, M::Cellular, ConnectivityKind::none, ConnectivityKind::mobile},
        {R::Local, M::Bluetooth, ConnectivityKind::none, ConnectivityKind::bluetooth},
        // The backend cannot tell the medium: the interfaces tell it.
        {R::Online, M::Unknown, ConnectivityKind::wifi, ConnectivityKind::wifi},
        {R::Online, M::Unknown, ConnectivityKind::none, ConnectivityKind::other},
        // The backend cannot tell anything: the interfaces decide.
        {R::Unknown, M::Unknown, ConnectivityKind::none, ConnectivityKind::none},
        {R::Unknown, M::WiFi, ConnectivityKind::ethernet, ConnectivityKind::ethernet},
    };
    for (const Case &c : cases) {
        // Packs the three enum values into one number to identify the failing row: Online (4) with
        // WiFi (3) gives 430 plus the interface kind.
        SCOPED_TRACE(static_cast<int>(c.reachability) * 100 + static_cast<int>(c.medium) * 10 + static_cast<int>(c.interfaces));
        EXPECT_EQ(platform::SystemConnectivity::kindFrom(c.reachability, c.medium, c.interfaces), c.expected);
    }
}

} // namespace
