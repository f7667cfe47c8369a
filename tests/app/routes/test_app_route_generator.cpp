/*
 * Asks one route generator for a series of pages and checks when the splash builder runs. The
 * steps depend on their order: "/splash" is built while isFirstStart is true, "/main" ends the
 * first start, and the same "/splash" then gives an empty page.
 */
#include "app/managers/manager_app.h"
#include "app/routes/app_route_generator.h"
#include "tests/support/test_helpers.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using testing_support::LogCapture;

namespace {

TEST(AppRouteGenerator, TheSplashPageIsBuiltOnlyDuringTheFirstStart)
{
    // The state of AppManager is static and shared by the tests of the process, so it is reset
    // both here and at the end.
    AppManager::resetForTesting();
    AppManager::isFirstStart = true;
    int splashBuilds = 0;
    int service = 0;
    const int *serviceOfPage = nullptr;
    AppRouteGenerator routes([&](const toolkit::AppContext &context) {
        ++splashBuilds;
        serviceOfPage = context.find<int>();
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("splash"));
        return page;
    });
    LogCapture log;
    toolkit::AppContext context;
    context.provide(&service);
    // The caller owns the page that generate() returns; the unique_ptr deletes it at the end of
    // each check.
    auto page = [&](const QString &name) { return std::unique_ptr<QWidget>(routes.generate(name, context)); };

    EXPECT_EQ(page(QStringLiteral("/splash"))->objectName(), QStringLiteral("splash"));
    EXPECT_EQ(serviceOfPage, &service);                                   // pages are built with the services
    EXPECT_EQ(page(QStringLiteral("/nowhere"))->objectName(), QString()); // an empty page
    EXPECT_TRUE(AppManager::isFirstStart);

    EXPECT_EQ(page(QStringLiteral("/main"))->objectName(), QStringLiteral("RouteMain"));
    // Building "/main" clears the flag, which the unknown name before it did not.
    EXPECT_FALSE(AppManager::isFirstStart);
    EXPECT_TRUE(log.lines.isEmpty());

    // A later "/splash" restarts nothing: an empty page and the log line.
    EXPECT_EQ(page(QStringLiteral("/splash"))->objectName(), QString());
    EXPECT_EQ(splashBuilds, 1);
    EXPECT_TRUE(log.contains(QStringLiteral("비정상적인 앱 구동으로 앱을 재시작합니다")));
    AppManager::resetForTesting();
}

} // namespace
