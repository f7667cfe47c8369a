#include "app/routes/route_faq.h"

#include "app/managers/manager_goto.h"

RouteFaq::RouteFaq(GotoManager &gotoManager, QWidget *parent)
    : RoutePlaceholder(QStringLiteral("자주 묻는 질문"), parent)
    , m_goto(gotoManager)
    , m_targetID(gotoManager.id())
{
    if (m_targetID)
        setDetail(QStringLiteral("#") + QString::number(*m_targetID));
}

void RouteFaq::afterFirstFrame()
{
    m_goto.clear();
}
