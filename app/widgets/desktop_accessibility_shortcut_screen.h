#pragma once

#include "app/controllers/controller_desktop_accessibility_shortcut_screen.h"

#include <QPointer>
#include <QWidget>

class ShortcutScreen;

// The main screen's content with the keyboard menu over it. Tab, Enter and Escape are taken
// at the application level, before the toolkit's focus navigation sees them, and only while
// the main screen's test allows it; never while a text field has the focus.
class DesktopAccessibilityShortcutScreen : public QWidget
{
    Q_OBJECT
public:
    DesktopAccessibilityShortcutScreen(QWidget *content, DesktopAccessibilityShortcutScreenController::Services services,
                                       QWidget *parent = nullptr);
    ~DesktopAccessibilityShortcutScreen() override;

    QWidget *content() const { return m_content; }
    DesktopAccessibilityShortcutScreenController &controller() const { return *m_controller; }
    ShortcutScreen *shortcutScreen() const { return m_view; }

    // Tab, Enter (either key) and Escape without modifiers; other for the rest.
    static DesktopAccessibilityShortcutScreenController::Key keyOf(int key, Qt::KeyboardModifiers modifiers);
    // Whether the focused widget takes typed text (then no key is taken).
    static bool textFieldHasFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_content;
    DesktopAccessibilityShortcutScreenController *m_controller;
    ShortcutScreen *m_view;
    // The key delivery seen last, to tell a key passed on to a parent from a new key: the
    // window system builds every key event at the same address, often within the same
    // millisecond as the previous one.
    const QEvent *m_lastEvent = nullptr;
    quint64 m_lastTimestamp = 0;
    int m_lastKey = 0;
    QPointer<QWidget> m_lastReceiver;
};
