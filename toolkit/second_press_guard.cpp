#include "toolkit/second_press_guard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

namespace toolkit {

namespace {

constexpr auto kGuardName = "toolkitSecondPressGuard";
constexpr auto kTakesDoubleClickProperty = "toolkitTakesDoubleClick";

// The widget a press at position (the window's own coordinates) goes to.
QWidget *widgetAt(const QObject *window, QPoint position)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == window) {
            QWidget *child = top->childAt(position);
            return child ? child : top;
        }
    }
    return nullptr;
}

// Whether a double click on target means something of its own: word selection in a text
// field or a selectable text, or whatever a widget let through says.
bool takesDoubleClickItself(const QWidget *target)
{
    for (const QWidget *widget = target; widget; widget = widget->parentWidget()) {
        if (widget->property(kTakesDoubleClickProperty).toBool())
            return true;
        if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
            || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget))
            return true;
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            return label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
        if (widget->isWindow())
            break;
    }
    return false;
}

} // namespace

SecondPressGuard::SecondPressGuard(QObject *parent)
    : QObject(parent)
{
    setObjectName(QString::fromLatin1(kGuardName));
}

void SecondPressGuard::install()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!qobject_cast<QApplication *>(app) || app->findChild<SecondPressGuard *>(QString::fromLatin1(kGuardName), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new SecondPressGuard(app));
}

void SecondPressGuard::takesDoubleClick(QWidget *widget)
{
    if (widget)
        widget->setProperty(kTakesDoubleClickProperty, true);
}

bool SecondPressGuard::eventFilter(QObject *watched, QEvent *event)
{
    // Only what the window system hands a window: the press as the listener made it, before
    // any widget saw it.
    if (!watched->isWindowType())
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (m_swallowing != Qt::NoButton && mouse->button() == m_swallowing) {
        if (type == QEvent::MouseButtonRelease)
            m_swallowing = Qt::NoButton;
        return true;
    }
    if (type != QEvent::MouseButtonPress)
        return false;

    const QPoint position = mouse->globalPosition().toPoint();
    QWidget *target = widgetAt(watched, mouse->position().toPoint());
    const QStyleHints *hints = QGuiApplication::styleHints();
    const int distance = hints->mouseDoubleClickDistance();
    const QPoint moved = position - m_firstPosition;
    const bool second = m_haveFirst && mouse->button() == m_firstButton
                        && mouse->timestamp() - m_firstTimestamp < ulong(hints->mouseDoubleClickInterval())
                        && std::abs(moved.x()) <= distance && std::abs(moved.y()) <= distance;
    if (second) {
        // A third press starts afresh, as the window system counts it.
        m_haveFirst = false;
        if (!target || target != m_firstTarget.data() || !takesDoubleClickItself(target)) {
            m_swallowing = mouse->button();
            return true;
        }
        return false;
    }
    m_haveFirst = true;
    m_firstTarget = target;
    m_firstPosition = position;
    m_firstTimestamp = mouse->timestamp();
    m_firstButton = mouse->button();
    return false;
}

} // namespace toolkit
