#include "app/controllers/controller_route_ad.h"

#include "app/controllers/reports.h"
#include "app/managers/manager_app.h"
#include "platform/platform_services.h"
#include "platform/url_launcher.h"

RouteAdController::RouteAdController(int adverID)
    : m_adverID(adverID)
{
}

void RouteAdController::reportShown() const
{
    Reports::adverAction(Reports::AdverAction::view, m_adverID);
}

QCoro::Task<void> RouteAdController::followWebLink(const QUrl &url)
{
    Reports::adverAction(Reports::AdverAction::click, m_adverID);
    m_externalWorkPending = true;
    platform::urlLauncher().launch(url);
    return AppManager::waitExternalWork();
}
