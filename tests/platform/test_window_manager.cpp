#include "platform/connectivity.h"
#include "platform/qt_window_manager.h"
#include "platform/system_connectivity.h"
#include "platform/window_manager.h"
#include "tests/support/test_helpers.h"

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
    options.size = options.minimumSize = options.maximumSize = QSize(300, 450);
    options.backgroundColor = QColor(0, 0, 0, 0);
    options.title = QStringLiteral("VAV dod");
    options.titleBarStyle = platform::TitleBarStyle::hidden;

    bool ready = false;
    QSize sizeWhenReady;
    manager.waitUntilReadyToShow(options, [&] {
        ready = true;
        sizeWhenReady = window.size();
    });
    EXPECT_FALSE(ready);
    ASSERT_TRUE(testing_support::waitUntil([&] { return ready; }));
    EXPECT_EQ(sizeWhenReady, QSize(300, 450));
    EXPECT_EQ(window.minimumSize(), QSize(300, 450));
    EXPECT_EQ(window.maximumSize(), QSize(300, 450));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("VAV dod"));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(window.isVisible());
}

TEST(QtWindowManager, AFixedWindowTakesExactlyTheSizeItIsSetToAndAlignsToTheCorner)
{
    QWidget window;
    QtWindowManager manager(&window);
    manager.setSize(QSize(300, 450));
    manager.setResizable(false);
    EXPECT_EQ(window.minimumSize(), QSize(300, 450));
    EXPECT_EQ(window.maximumSize(), QSize(300, 450));

    // Simple mode later sets a smaller size on the fixed window: it must take it.
    manager.setSize(QSize(200, 300));
    EXPECT_EQ(manager.size(), QSize(200, 300));
    EXPECT_EQ(window.maximumSize(), QSize(200, 300));

    manager.show();
    manager.setAlignment(platform::WindowAlignment::bottomRight);
    const QRect area = window.screen()->availableGeometry();
    EXPECT_EQ(window.frameGeometry().bottomRight(), area.bottomRight());

    manager.setOpacity(0.49);
    EXPECT_DOUBLE_EQ(manager.opacity(), window.windowOpacity());

    const auto screen = manager.currentScreen();
    ASSERT_TRUE(screen.has_value());
    EXPECT_DOUBLE_EQ(screen->frame.height() / screen->scaleFactor, window.screen()->geometry().height());
}

TEST(QtWindowManager, ReportsTheWindowsStateChanges)
{
    QWidget window;
    QtWindowManager manager(&window);
    manager.setSize(QSize(200, 300));
    manager.show();

    QStringList events;
    auto record = [&](auto signal, const char *name) {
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
        SCOPED_TRACE(static_cast<int>(c.reachability) * 100 + static_cast<int>(c.medium) * 10 + static_cast<int>(c.interfaces));
        EXPECT_EQ(platform::SystemConnectivity::kindFrom(c.reachability, c.medium, c.interfaces), c.expected);
    }
}

} // namespace
