/*
 * Blocks a page during a wait by lying over its other widgets, taking the keyboard focus and
 * accepting the input events that reach it. setBusy drives this: it switches mouse transparency
 * and focus policy at once, while m_fade moves the opacity that paintEvent reads. The layer stays
 * visible through the fade-out and hides when that ends. Showing and hiding in turn start and stop
 * the repaint on every frame that turns the ring.
 */
#include "account/src/presentation/view/busy_layer.h"

#include "account/src/presentation/view/auth_palette.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace vav_auth {

namespace {

constexpr int kRingSize = 40;
constexpr int kRingWidth = 4;
constexpr qint64 kTurnMs = 1200;

} // namespace

BusyLayer::BusyLayer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("busyLayer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void BusyLayer::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    // Not busy, the fading layer lets taps through to the page again.
    setAttribute(Qt::WA_TransparentForMouseEvents, !busy);
    setFocusPolicy(busy ? Qt::StrongFocus : Qt::NoFocus);
    QPointer<BusyLayer> guard(this);
    const auto apply = [guard](double) {
        if (guard)
            guard->update();
    };
    if (busy) {
        show();
        raise();
        // Keys typed meanwhile come here instead of into a field.
        QWidget *focused = window()->focusWidget();
        // Only a field under the same parent is remembered; focus held elsewhere in the window is
        // not given back after the wait.
        m_focusBefore = focused && focused != this && parentWidget()->isAncestorOf(focused) ? focused : nullptr;
        setFocus(Qt::OtherFocusReason);
        m_fade.run(1.0, kFadeMs, apply, {});
        return;
    }
    // hasFocus() is false while the window is inactive, so the window's own focus widget is
    // checked too. If the focus has meanwhile moved to another widget, it stays there.
    if (hasFocus() || window()->focusWidget() == this) {
        // The keyboard goes back to the field it was taken from.
        if (m_focusBefore && m_focusBefore->isVisibleTo(window()) && m_focusBefore->isEnabled())
            m_focusBefore->setFocus(Qt::OtherFocusReason);
        else
            clearFocus();
    }
    m_focusBefore = nullptr;
    // If setBusy(true) comes during the fade-out, the check of m_busy keeps a late end of that
    // fade from hiding a layer in use again.
    m_fade.run(0.0, kFadeMs, apply, [guard] {
        if (guard && !guard->m_busy)
            guard->hide();
    });
}

void BusyLayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Backdrop and ring fade in and out together.
    painter.setOpacity(m_fade.value());
    painter.fillRect(rect(), auth_palette::color(AuthColor::busyBackdrop));

    const QRectF ring(width() / 2.0 - kRingSize / 2.0, height() / 2.0 - kRingSize / 2.0, kRingSize, kRingSize);
    QPen pen(QColor(Qt::white), kRingWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const qint64 now = toolkit::animationTicker().nowMs();
    // Qt measures arcs in sixteenths of a degree, counter-clockwise, so the minus sign makes the
    // ring turn clockwise. At 300 ms into a turn of 1200 ms, start is -1440, a quarter turn.
    const int start = static_cast<int>(-360.0 * 16 * double(now % kTurnMs) / kTurnMs);
    painter.drawArc(ring.adjusted(kRingWidth / 2.0, kRingWidth / 2.0, -kRingWidth / 2.0, -kRingWidth / 2.0), start, 270 * 16);
}

void BusyLayer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QPointer<BusyLayer> guard(this);
    m_spin = toolkit::animationTicker().everyFrame([guard] {
        if (guard)
            guard->update();
    });
}

void BusyLayer::hideEvent(QHideEvent *event)
{
    m_spin.stop();
    QWidget::hideEvent(event);
}

void BusyLayer::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void BusyLayer::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void BusyLayer::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void BusyLayer::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

void BusyLayer::keyPressEvent(QKeyEvent *event)
{
    event->accept();
}

bool BusyLayer::focusNextPrevChild(bool)
{
    // Tab stays here: the fields under the layer are out of reach while it is busy.
    return m_busy;
}

} // namespace vav_auth
