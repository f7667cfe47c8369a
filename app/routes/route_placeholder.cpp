/*
 * Shows a title with an optional detail line beneath it, and gives subclasses a delayed start
 * hook, a way to push another page of the same kind and a subscription to link changes.
 */
#include "app/routes/route_placeholder.h"

#include "app/managers/manager_goto.h"
#include "app/routes/rozizi_navigator.h"
#include "toolkit/page_route.h"

#include <QLabel>
#include <QVBoxLayout>

RoutePlaceholder::RoutePlaceholder(QString title, QWidget *parent)
    : RouteStateBase(parent)
    , m_title(new QLabel(title))
    , m_detail(new QLabel)
{
    m_title->setObjectName(QStringLiteral("placeholderTitle"));
    m_detail->setObjectName(QStringLiteral("placeholderDetail"));
    for (QLabel *label : {m_title, m_detail}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }
    m_detail->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_title);
    layout->addWidget(m_detail);
    layout->addStretch();
    // Queued, because a direct call from this constructor would reach the empty base version and
    // not a subclass's override. The call is dropped if the page is destroyed first.
    QMetaObject::invokeMethod(this, [this] { afterFirstFrame(); }, Qt::QueuedConnection);
}

QString RoutePlaceholder::title() const
{
    return m_title->text();
}

void RoutePlaceholder::setDetail(const QString &detail)
{
    m_detail->setText(detail);
    m_detail->setVisible(!detail.isEmpty());
}

QString RoutePlaceholder::detail() const
{
    return m_detail->text();
}

QCoro::Task<QVariant> RoutePlaceholder::openPlaceholder(QString title)
{
    auto *route = new toolkit::PageRoute([title] { return new RoutePlaceholder(title); });
    return RoziziNavigator::push(this, route);
}

void RoutePlaceholder::followLinksTo(GotoManager &gotoManager, const QString &screen, std::function<void()> follow)
{
    follow();
    // With this page as context the connection ends with the page, so follow may safely capture
    // it.
    connect(&gotoManager, &GotoManager::changed, this, [&gotoManager, screen, follow] {
        if (gotoManager.screen() == screen)
            follow();
    });
}
