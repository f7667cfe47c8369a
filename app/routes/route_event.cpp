#include "app/routes/route_event.h"

#include "app/managers/manager_goto.h"
#include "toolkit/fire_and_forget.h"

RouteEvent::RouteEvent(GotoManager &gotoManager, QWidget *parent)
    : RoutePlaceholder(QStringLiteral("이벤트"), parent)
    , m_goto(gotoManager)
{
}

void RouteEvent::afterFirstFrame()
{
    followLinksTo(m_goto, QStringLiteral("event"), [this] { followTarget(); });
}

void RouteEvent::followTarget()
{
    if (const std::optional<int> id = m_goto.id()) {
        m_openedEventID = id;
        toolkit::fireAndForget(openPlaceholder(QStringLiteral("이벤트 #") + QString::number(*id)), tag());
    }
    m_goto.clear();
}
