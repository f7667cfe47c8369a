/*
 * Builds a page into its host and places the host for a transition value: the slide is eased, the
 * fade takes the raw value.
 */
#include "toolkit/page_route.h"

#include <QEasingCurve>

#include <cmath>

namespace toolkit {

namespace {

const QEasingCurve &fastOutSlowIn()
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
        return c;
    }();
    return curve;
}

} // namespace

PageRoute::PageRoute(PageBuilder builder, RouteSettings settings, int forwardMs, int reverseMs)
    : Route(std::move(settings))
    , m_builder(std::move(builder))
{
    setTransitionDurations(forwardMs, reverseMs);
}

double PageRoute::curve(double t)
{
    if (t <= 0.0)
        return 0.0;
    if (t >= 1.0)
        return 1.0;
    return fastOutSlowIn().valueForProgress(t);
}

void PageRoute::build(RouteHost *host)
{
    QWidget *page = m_builder ? m_builder() : nullptr;
    if (!page)
        page = new QWidget;
    page->setParent(host);
    // setParent() hides a widget, so the page has to be shown after it.
    page->show();
    m_page = page;
}

void PageRoute::layout(RouteHost *host, const QRect &area, double value)
{
    // At width 400, value 0 gives dx 400 and value 1 gives 0.
    const int dx = static_cast<int>(std::lround(area.width() * (1.0 - curve(value))));
    host->setGeometry(area.translated(dx, 0));
    // Null once the page is deleted; the host carries the offset, so the page stays at its origin.
    if (QWidget *page = m_page.data())
        page->setGeometry(QRect(QPoint(0, 0), area.size()));
    applyPageFade(host, value);
}

} // namespace toolkit
