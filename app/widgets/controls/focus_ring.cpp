#include "app/widgets/controls/focus_ring.h"

#include "app/utils/rozizi_theme.h"

#include <QApplication>
#include <QChildEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QScrollArea>

#include <algorithm>

namespace {

// The application's style without Qt's focus box: a button or a list row with the focus
// draws nothing for it, the ring is drawn instead.
class StyleWithoutFocusMarks final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override
    {
        if (element == PE_FrameFocusRect)
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// The ring around the focused widget: a child of its window on top of the window's other
// children, as large as the widget's part in view and the ring around it, within the window;
// it takes no input.
class RingView final : public QWidget
{
public:
    explicit RingView(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    // shown: the widget's part in view, in the window's coordinates; cornerRadius: its
    // corners' (0 where it is cut).
    void follow(const QRect &shown, qreal cornerRadius)
    {
        constexpr int margin = FocusRing::kGap + FocusRing::kWidth;
        const QRect box = shown.adjusted(-margin, -margin, margin, margin) & parentWidget()->rect();
        FocusRing::Shape shape = FocusRing::shapeFor(QRectF(shown.translated(-box.topLeft())), cornerRadius);
        // Where the widget reaches the window's edge the ring runs just inside it: whole, and
        // in view.
        const qreal half = FocusRing::kWidth / 2.0;
        shape.rect &= QRectF(QPointF(0, 0), QSizeF(box.size())).adjusted(half, half, -half, -half);
        shape.radius = std::min({shape.radius, shape.rect.width() / 2, shape.rect.height() / 2});
        m_shape = shape;
        setGeometry(box);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(RoziziTheme::color(ThemeColor::accentBright), FocusRing::kWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(m_shape.rect, m_shape.radius, m_shape.radius);
    }

private:
    FocusRing::Shape m_shape;
};

QPointer<FocusRing> &installed()
{
    static QPointer<FocusRing> ring;
    return ring;
}

bool byKeyboard(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

} // namespace

FocusRing::FocusRing(QObject *parent)
    : QObject(parent)
{
}

FocusRing::Shape FocusRing::shapeFor(const QRectF &button, qreal cornerRadius)
{
    // The stroke's centre line runs half its width beyond the gap.
    const qreal out = kGap + kWidth / 2.0;
    const qreal corner = std::clamp(cornerRadius, 0.0, std::min(button.width(), button.height()) / 2.0);
    return Shape{button.adjusted(-out, -out, out, out), corner + out};
}

qreal FocusRing::cornerRadiusOf(const QWidget *button)
{
    static const QRegularExpression radius(QStringLiteral("border-radius\\s*:\\s*(\\d+(?:\\.\\d+)?)px"));
    const QRegularExpressionMatch match = radius.match(button->styleSheet());
    if (!match.hasMatch())
        return 0;
    return std::min({match.captured(1).toDouble(), button->width() / 2.0, button->height() / 2.0});
}

QStyle *FocusRing::withoutFocusMarks(QStyle *base)
{
    return new StyleWithoutFocusMarks(base);
}

void FocusRing::install()
{
    if (installed())
        return;
    auto *ring = new FocusRing(qApp);
    qApp->installEventFilter(ring);
    installed() = ring;
}

QWidget *FocusRing::ringed()
{
    FocusRing *ring = installed();
    return ring && ring->m_ring && ring->m_ring->isVisible() ? ring->m_widget.data() : nullptr;
}

QWidget *FocusRing::ringView()
{
    FocusRing *ring = installed();
    return ring && ring->m_ring && ring->m_ring->isVisible() ? ring->m_ring.data() : nullptr;
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (auto *widget = qobject_cast<QWidget *>(watched)) {
            // Qt marks the window as moved by the keyboard only for a Tab of the listener's
            // (not for the focus that moves on when a focused widget hides) and for a shortcut;
            // the mark is read here and taken away, so that the style never sees it.
            QWidget *window = widget->window();
            const bool keyboard = byKeyboard(static_cast<QFocusEvent *>(event)->reason()) && window->testAttribute(Qt::WA_KeyboardFocusChange);
            window->setAttribute(Qt::WA_KeyboardFocusChange, false);
            if (keyboard && widget != window)
                ring(widget);
            else
                putAway();
        }
        break;
    case QEvent::KeyPress:
        // A Tab that finds no other control leaves the focus where it is and only marks the
        // window: the widget that keeps it is reached by the keyboard all the same.
        if (const int key = static_cast<QKeyEvent *>(event)->key(); (key == Qt::Key_Tab || key == Qt::Key_Backtab) && watched == QApplication::focusWidget())
            QMetaObject::invokeMethod(this, &FocusRing::afterTab, Qt::QueuedConnection);
        break;
    case QEvent::FocusOut:
        if (watched == m_widget)
            putAway();
        break;
    case QEvent::MouseButtonPress:
        putAway();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::ParentChange:
    case QEvent::StyleChange:
        // The widget, or what holds it (a list scrolled, a panel sliding), moved.
        if (m_widget && watched->isWidgetType()
            && (watched == m_widget || static_cast<QWidget *>(watched)->isAncestorOf(m_widget)))
            place();
        break;
    case QEvent::ChildAdded:
        // A layer laid over the window later (a toast, a sheet) goes on top: the ring stays
        // above it, once it is in its place.
        if (m_ring && watched == m_ring->parentWidget() && static_cast<QChildEvent *>(event)->child() != m_ring)
            QMetaObject::invokeMethod(
                m_ring.data(), [ring = m_ring] { if (ring) ring->raise(); }, Qt::QueuedConnection);
        break;
    case QEvent::Hide:
        if (m_widget && watched->isWidgetType()
            && (watched == m_widget || static_cast<QWidget *>(watched)->isAncestorOf(m_widget)))
            putAway();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FocusRing::afterTab()
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || !focused->window()->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    focused->window()->setAttribute(Qt::WA_KeyboardFocusChange, false);
    if (focused != focused->window())
        ring(focused);
}

void FocusRing::ring(QWidget *widget)
{
    if (widget != m_widget)
        putAway();
    m_widget = widget;
    // A stop in a scrolling list comes into view with the ring around it, the innermost list
    // first.
    constexpr int margin = kGap + kWidth;
    for (QWidget *holder = widget->parentWidget(); holder; holder = holder->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(holder); area && area->widget() && area->widget()->isAncestorOf(widget))
            area->ensureWidgetVisible(widget, margin, margin);
    }
    place();
}

void FocusRing::place()
{
    QWidget *widget = m_widget;
    QWidget *window = widget ? widget->window() : nullptr;
    if (!window || window == widget || !widget->isVisible()) {
        if (m_ring)
            m_ring->hide();
        return;
    }
    // The widget's part in view: cut by everything that holds it.
    const QRect whole(widget->mapTo(window, QPoint(0, 0)), widget->size());
    QRect shown = whole;
    for (QWidget *holder = widget->parentWidget(); holder && holder != window && !shown.isEmpty(); holder = holder->parentWidget())
        shown &= QRect(holder->mapTo(window, QPoint(0, 0)), holder->size());
    shown &= window->rect();
    if (shown.isEmpty()) {
        if (m_ring)
            m_ring->hide();
        return;
    }
    if (m_ring && m_ring->parentWidget() != window)
        dropRing();
    if (!m_ring)
        m_ring = new RingView(window);
    static_cast<RingView *>(m_ring.data())->follow(shown, shown == whole ? cornerRadiusOf(widget) : 0.0);
    m_ring->show();
    m_ring->raise();
}

void FocusRing::putAway()
{
    m_widget = nullptr;
    dropRing();
}

void FocusRing::dropRing()
{
    if (!m_ring)
        return;
    m_ring->hide();
    m_ring->deleteLater();
    m_ring = nullptr;
}
