// The shared main of every test executable: headless Qt, one QApplication, GoogleTest.
#include "app/utils/logger.h"
#include "platform/animation_ticker.h"
#include "platform/media_engine/media_workers.h"
#include "tests/support/own_home.h"
#include "toolkit/second_press_guard.h"

#include <QApplication>

#include <gtest/gtest.h>

// Read by AddressSanitizer at start in sanitizer builds (and ignored otherwise): libVLC's
// HLS module trips a false alarm, and waits still pending when a test process exits are
// not leaks worth reporting.
// Weak, so a test program that links a library with its own false alarms can add to it.
extern "C" __attribute__((weak)) const char *__asan_default_options()
{
    return "alloc_dealloc_mismatch=0:detect_leaks=0";
}

int main(int argc, char **argv)
{
    // Test discovery runs the binaries at build time without the tests' environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // What a test keeps under the user's folders stays in a home of the test's own, with a
    // private runtime folder when there is no session (test discovery has none): Qt's guess
    // stays out of the build's output.
    const testing_support::OwnHome home;
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dod-tests"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DOD_PRODUCT_VERSION));
    Logger::installToolkitSink();
    // Transitions follow the installed scheduler, so a test's virtual time drives them.
    platform::installAnimationTicker();
    // As in the application: the second press of a double click reaches no control.
    toolkit::SecondPressGuard::install();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Players a test left still stop on their threads: the process does not end under them.
    platform::MediaWorkers::waitForAll(std::chrono::seconds(10));
    return result;
}
