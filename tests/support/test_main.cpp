// The shared main of every test executable: headless Qt, one QApplication, GoogleTest.
#include "app/utils/logger.h"
#include "platform/animation_ticker.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Test discovery runs the binaries at build time without the tests' environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dod-tests"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DOD_PRODUCT_VERSION));
    Logger::installToolkitSink();
    // Transitions follow the installed scheduler, so a test's virtual time drives them.
    platform::installAnimationTicker();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
