#include "toolkit/modal_route.h"

#include "toolkit/navigator.h"
#include "toolkit/page_route.h"
#include "toolkit/toolkit_palette.h"

#include <QColor>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace toolkit {

namespace {

// Takes every tap outside the content; dismisses the route when it may.
class ModalBarrier final : public QWidget
{
public:
    ModalBarrier(ModalRoute *route, QColor color, QWidget *parent)
        : QWidget(parent)
        , m_route(route)
        , m_color(color)
    {
        setObjectName(QStringLiteral("modalBarrier"));
    }

    void setStrength(double strength)
    {
        if (m_strength != strength) {
            m_strength = strength;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(std::clamp(m_strength, 0.0, 1.0));
        painter.fillRect(rect(), m_color);
    }

    // Only an ordinary press after the entrance dismisses: the second click of the double
    // click that opened the route, or a tap while it still rises, lands here by accident.
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        const ModalRoute *route = m_route.data();
        m_armed = route && route->hasEntered();
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        event->accept();
        m_armed = false;
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        const bool armed = std::exchange(m_armed, false);
        ModalRoute *route = m_route.data();
        if (!armed || !route || !route->barrierDismissible() || !route->isCurrent()
            || !rect().contains(event->position().toPoint()))
            return;
        if (Navigator *navigator = route->navigator())
            navigator->maybePop();
    }

private:
    QPointer<ModalRoute> m_route;
    QColor m_color;
    double m_strength = 1.0;
    bool m_armed = false;
};

} // namespace

ModalRoute::ModalRoute(ContentBuilder builder, Options options, RouteSettings settings)
    : Route(std::move(settings))
    , m_builder(std::move(builder))
    , m_options(std::move(options))
{
    const bool sheet = m_options.placement == Placement::bottom;
    setTransitionDurations(m_options.transitionMs >= 0 ? m_options.transitionMs : (sheet ? 250 : 150),
                           m_options.reverseTransitionMs >= 0 ? m_options.reverseTransitionMs : (sheet ? 200 : 150));
}

void ModalRoute::build(RouteHost *host)
{
    auto *barrier = new ModalBarrier(this, palette().barrier, host);
    barrier->show();
    m_barrier = barrier;
    QWidget *content = m_builder ? m_builder() : nullptr;
    if (!content)
        content = new QWidget;
    content->setParent(host);
    content->show();
    content->raise();
    m_content = content;
}

void ModalRoute::layout(RouteHost *host, const QRect &area, double value)
{
    host->setGeometry(area);
    const QRect local(QPoint(0, 0), area.size());
    auto *barrier = static_cast<ModalBarrier *>(m_barrier.data());
    if (barrier)
        barrier->setGeometry(local);
    QWidget *content = m_content.data();
    if (!content)
        return;

    const bool sheet = m_options.placement == Placement::bottom;
    int width = m_options.contentWidth ? m_options.contentWidth(area.width())
                                       : (sheet ? area.width() : content->sizeHint().width());
    width = std::clamp(width, 0, area.width());
    int height = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    // A content of a fixed height takes that height whatever its hint says; placed by its
    // hint, a sheet would reach below the navigator.
    height = std::clamp(height, content->minimumHeight(), std::max(content->maximumHeight(), content->minimumHeight()));
    height = std::clamp(height, 0, area.height());

    if (sheet) {
        // The barrier darkens as the sheet rises; the sheet itself stays opaque.
        if (barrier)
            barrier->setStrength(value);
        const int shown = static_cast<int>(std::lround(height * PageRoute::curve(value)));
        content->setGeometry((area.width() - width) / 2, area.height() - shown, width, height);
        return;
    }
    content->setGeometry((area.width() - width) / 2, (area.height() - height) / 2, width, height);
    applyOpacity(host, value);
}

} // namespace toolkit
