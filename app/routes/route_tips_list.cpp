#include "app/routes/route_tips_list.h"

#include "app/apis/api_add_view_count_tips.h"
#include "app/apis/api_report.h"
#include "app/managers/manager_goto.h"
#include "toolkit/fire_and_forget.h"

#include <QPointer>

RouteTipsList::RouteTipsList(GotoManager &gotoManager, QWidget *parent)
    : RoutePlaceholder(QStringLiteral("이용 팁"), parent)
    , m_goto(gotoManager)
{
}

void RouteTipsList::afterFirstFrame()
{
    if (const std::optional<int> id = m_goto.id())
        toolkit::fireAndForget(openTip(*id), tag());
}

QCoro::Task<void> RouteTipsList::openTip(int id)
{
    QPointer<GotoManager> gotoManager(&m_goto); // the service outlives the page
    m_openedTipID = id;
    apireport::send<APIAddViewCountTips>(id);
    auto closed = openPlaceholder(QStringLiteral("이용 팁 #") + QString::number(id));
    co_await std::move(closed);
    if (gotoManager)
        gotoManager->clear();
}
