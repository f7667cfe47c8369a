#include "app/widgets/desktop_accessibility_shortcut_screen.h"

#include "app/widgets/shortcut_screen.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

using Key = DesktopAccessibilityShortcutScreenController::Key;

DesktopAccessibilityShortcutScreen::DesktopAccessibilityShortcutScreen(QWidget *content,
                                                                       DesktopAccessibilityShortcutScreenController::Services services,
                                                                       QWidget *parent)
    : QWidget(parent)
    , m_content(content)
    , m_controller(new DesktopAccessibilityShortcutScreenController(std::move(services), this))
    , m_view(new ShortcutScreen(*m_controller, this))
{
    setObjectName(QStringLiteral("DesktopAccessibilityShortcutScreen"));
    m_content->setParent(this);
    m_view->raise();
    qApp->installEventFilter(this);
}

DesktopAccessibilityShortcutScreen::~DesktopAccessibilityShortcutScreen()
{
    qApp->removeEventFilter(this);
    m_controller->dispose();
}

void DesktopAccessibilityShortcutScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_content->setGeometry(rect());
    m_view->setGeometry(rect());
}

Key DesktopAccessibilityShortcutScreen::keyOf(int key, Qt::KeyboardModifiers modifiers)
{
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return Key::other;
    switch (key) {
    case Qt::Key_Tab:
        return Key::tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::enter;
    case Qt::Key_Escape:
        return Key::escape;
    default:
        return Key::other;
    }
}

bool DesktopAccessibilityShortcutScreen::textFieldHasFocus()
{
    const QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return false;
    if (qobject_cast<const QLineEdit *>(focus) || qobject_cast<const QAbstractSpinBox *>(focus))
        return true;
    if (const auto *edit = qobject_cast<const QTextEdit *>(focus))
        return !edit->isReadOnly();
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(focus))
        return !edit->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(focus))
        return combo->isEditable();
    return false;
}

bool DesktopAccessibilityShortcutScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !isVisible())
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Only keys meant for this window. A key from the window system reaches this filter first
    // on the window (no widget), then, as the same event, on the focused widget: only the
    // widget's delivery counts, so the window's must not mark the event as seen.
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target || target->window() != window())
        return false;
    // A key event that is passed on to parents reaches this filter once per parent; a new key
    // (Escape right after a Tab) may come in an event at the same address and time, but it
    // goes to the focused widget first, not to the parent of the last receiver.
    const bool passedOn = event == m_lastEvent && key->timestamp() == m_lastTimestamp && key->key() == m_lastKey
                          && m_lastReceiver && target == m_lastReceiver->parentWidget();
    m_lastEvent = event;
    m_lastTimestamp = key->timestamp();
    m_lastKey = key->key();
    m_lastReceiver = target;
    if (passedOn)
        return false;
    if (key->isAutoRepeat() || textFieldHasFocus())
        return false;
    const Key which = keyOf(key->key(), key->modifiers());
    if (m_controller->isShowing())
        setFocus(Qt::OtherFocusReason);
    return m_controller->onSubmitKey(which);
}
