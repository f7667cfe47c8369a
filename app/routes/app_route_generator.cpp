/*
 * Picks a page by route name, with AppManager::isFirstStart as the state between calls: a request
 * for /main clears it, and /splash then gives an empty page. The constructor fills in missing
 * builders, so generate calls them unchecked.
 */
#include "app/routes/app_route_generator.h"

#include "app/managers/manager_app.h"
#include "app/utils/logger.h"

#include <QWidget>

namespace {

constexpr auto kTag = "AppRouteGenerator";

AppRouteGenerator::PageBuilder placeholder(const QString &objectName)
{
    // The name is captured by value because the builder outlives this call.
    return [objectName](const toolkit::AppContext &) {
        QWidget *page = AppRouteGenerator::emptyPage();
        page->setObjectName(objectName);
        return page;
    };
}

} // namespace

const QString AppRouteGenerator::kSplash = QStringLiteral("/splash");
const QString AppRouteGenerator::kMain = QStringLiteral("/main");

AppRouteGenerator::AppRouteGenerator(PageBuilder splashPage, PageBuilder mainPage)
    : m_splashPage(splashPage ? std::move(splashPage) : placeholder(QStringLiteral("RouteSplash")))
    , m_mainPage(mainPage ? std::move(mainPage) : placeholder(QStringLiteral("RouteMain")))
{
}

QWidget *AppRouteGenerator::emptyPage()
{
    return new QWidget;
}

QWidget *AppRouteGenerator::generate(const QString &name, const toolkit::AppContext &context) const
{
    if (name == kMain) {
        // Cleared before the builder runs, so the main page is already built with the first start
        // over.
        AppManager::isFirstStart = false;
        return m_mainPage(context);
    }
    if (name == kSplash) {
        if (AppManager::isFirstStart)
            return m_splashPage(context);
        Logger::debug(kTag, QStringLiteral("비정상적인 앱 구동으로 앱을 재시작합니다"));
        return emptyPage();
    }
    return emptyPage();
}
