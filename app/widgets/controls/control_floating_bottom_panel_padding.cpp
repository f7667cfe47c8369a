/*
 * Turns the panel controller's state into bottom metrics for the pages and lets a widget deep
 * inside a page ask how much of it is covered. Controller notifications run recompute(), while
 * setLiveIcons() changes the icon rectangle alone; both store into m_metrics and emit
 * metricsChanged only on a real difference. The static lookups climb the parent chain, so they
 * work only for widgets already placed under the padding.
 */
#include "app/widgets/controls/control_floating_bottom_panel_padding.h"

#include "app/controllers/controller_floating_bottom_panel.h"

#include <algorithm>
#include <cmath>

ControlFloatingBottomPanelPadding::Metrics ControlFloatingBottomPanelPadding::compute(double systemBottomPadding, double keyboardInset,
                                                                                      double panelSize)
{
    Metrics metrics;
    // With 60 of system padding, a panel of 160 and no keyboard this gives 220; a keyboard of 300
    // would give 0, not -80.
    metrics.bottomPadding = std::max(0.0, systemBottomPadding + panelSize - keyboardInset);
    metrics.bottomInset = std::max(0.0, keyboardInset);
    metrics.bottomGestureInset = std::max(0.0, systemBottomPadding - 56.0);
    return metrics;
}

ControlFloatingBottomPanelPadding::ControlFloatingBottomPanelPadding(FloatingBottomPanelController &controller, QWidget *child,
                                                                     double systemBottomPadding, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_child(child)
    , m_systemBottomPadding(systemBottomPadding)
{
    setObjectName(QStringLiteral("controlFloatingBottomPanelPadding"));
    child->setParent(this);
    connect(&controller, &toolkit::ChangeNotifier::changed, this, &ControlFloatingBottomPanelPadding::recompute);
    // Nobody can be connected yet, so the first figures have to be read through metrics().
    recompute();
}

void ControlFloatingBottomPanelPadding::recompute()
{
    // A desktop window has no on-screen keyboard.
    const double panel = m_controller.panelShowing() ? m_controller.floatingBottomPanelSize() : 0.0;
    Metrics metrics = compute(m_systemBottomPadding, 0.0, panel);
    // compute() leaves the icon rectangle empty; without this copy each panel change would wipe it
    // and count as a difference.
    metrics.liveIcons = m_metrics.liveIcons;
    if (metrics == m_metrics)
        return;
    m_metrics = metrics;
    Q_EMIT metricsChanged(metrics);
}

void ControlFloatingBottomPanelPadding::setLiveIcons(const QRect &area)
{
    const QRect shown = area & rect();
    if (shown == m_metrics.liveIcons)
        return;
    m_metrics.liveIcons = shown;
    Q_EMIT metricsChanged(m_metrics);
}

int ControlFloatingBottomPanelPadding::liveIconsRoom() const
{
    constexpr int kGapBeforeIcons = 8;
    return m_metrics.liveIcons.isEmpty() ? 0 : std::max(0, width() - m_metrics.liveIcons.left() + kGapBeforeIcons);
}

ControlFloatingBottomPanelPadding *ControlFloatingBottomPanelPadding::of(const QWidget *widget)
{
    // The search starts at the parent, so a padding passed in never finds itself.
    for (QWidget *up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto *padding = qobject_cast<ControlFloatingBottomPanelPadding *>(up))
            return padding;
    }
    return nullptr;
}

int ControlFloatingBottomPanelPadding::coveredBottom(const QWidget *widget)
{
    const ControlFloatingBottomPanelPadding *padding = of(widget);
    if (!padding)
        return 0;
    const int clearBottom = padding->height() - int(std::lround(padding->metrics().bottomPadding));
    // mapTo() needs an ancestor, which of() guarantees. In a padding 800 high with bottomPadding
    // 220, a widget ending at 700 has 700 - 580 = 120 covered.
    const int bottom = widget->mapTo(padding, QPoint(0, widget->height())).y();
    return std::clamp(bottom - clearBottom, 0, widget->height());
}

void ControlFloatingBottomPanelPadding::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_child)
        m_child->setGeometry(rect());
}
