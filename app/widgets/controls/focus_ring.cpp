#include "app/widgets/controls/focus_ring.h"

#include "app/utils/rozizi_theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QProxyStyle>
#include <QRegularExpression>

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

// The ring around the focused button: a sibling of the button just above it, as large as the
// button and the ring around it; it takes no input.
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

    void follow(const QRect &button, qreal cornerRadius)
    {
        constexpr int margin = FocusRing::kGap + FocusRing::kWidth;
        m_shape = FocusRing::shapeFor(QRectF(margin, margin, button.width(), button.height()), cornerRadius);
        setGeometry(button.adjusted(-margin, -margin, margin, margin));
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

QAbstractButton *FocusRing::ringedButton()
{
    FocusRing *ring = installed();
    return ring && ring->m_ring && ring->m_ring->isVisible() ? ring->m_button.data() : nullptr;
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
            auto *button = qobject_cast<QAbstractButton *>(widget);
            if (keyboard && button)
                ring(button);
            else
                putAway();
        }
        break;
    case QEvent::KeyPress:
        // A Tab that finds no other control leaves the focus where it is and only marks the
        // window: the button that keeps it is reached by the keyboard all the same.
        if (const int key = static_cast<QKeyEvent *>(event)->key(); (key == Qt::Key_Tab || key == Qt::Key_Backtab) && watched == QApplication::focusWidget())
            QMetaObject::invokeMethod(this, &FocusRing::afterTab, Qt::QueuedConnection);
        break;
    case QEvent::FocusOut:
        if (watched == m_button)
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
        if (watched == m_button)
            place();
        break;
    case QEvent::Hide:
        if (watched == m_button)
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
    if (auto *button = qobject_cast<QAbstractButton *>(focused))
        ring(button);
}

void FocusRing::ring(QAbstractButton *button)
{
    if (button != m_button)
        putAway();
    m_button = button;
    place();
}

void FocusRing::place()
{
    QAbstractButton *button = m_button;
    QWidget *holder = button ? button->parentWidget() : nullptr;
    if (!holder || !button->isVisible()) {
        if (m_ring)
            m_ring->hide();
        return;
    }
    if (m_ring && m_ring->parentWidget() != holder)
        dropRing();
    if (!m_ring)
        m_ring = new RingView(holder);
    static_cast<RingView *>(m_ring.data())->follow(button->geometry(), cornerRadiusOf(button));
    m_ring->show();
    m_ring->raise();
}

void FocusRing::putAway()
{
    m_button = nullptr;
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
