#include "app/widgets/desktop_accessibility_shortcut_screen.h"
#include "app/widgets/shortcut_screen.h"
#include "testkit/fake_time.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The keyboard menu around a page holding a text field, an editable choice, a read-only
// text and a button, in an active window on virtual time.
struct ShortcutWindow
{
    ShortcutWindow()
    {
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        field = new QLineEdit;
        combo = new QComboBox;
        combo->setEditable(true);
        readOnly = new QPlainTextEdit(QStringLiteral("안내"));
        readOnly->setReadOnly(true);
        button = new QPushButton(QStringLiteral("버튼"));
        for (QWidget *w : {static_cast<QWidget *>(field), static_cast<QWidget *>(combo), static_cast<QWidget *>(readOnly),
                           static_cast<QWidget *>(button)})
            column->addWidget(w);
        DesktopAccessibilityShortcutScreenController::Services services;
        services.enableTest = [] { return true; };
        services.currentChannel = [] { return 0; };
        services.playNarration = [](int) {};
        screen = new DesktopAccessibilityShortcutScreen(page, std::move(services), &window);
        window.resize(300, 400);
        screen->resize(300, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window);
    }

    fakes::VirtualTime time;
    QWidget window;
    DesktopAccessibilityShortcutScreen *screen = nullptr;
    QLineEdit *field = nullptr;
    QComboBox *combo = nullptr;
    QPlainTextEdit *readOnly = nullptr;
    QPushButton *button = nullptr;
};

} // namespace

TEST(DesktopAccessibilityShortcutScreenKeys, TabIsLeftToTheFocusChainWhileATextFieldHasFocus)
{
    struct Case
    {
        const char *name;
        QWidget *(*focused)(ShortcutWindow &);
        bool menuShown; // else the focus moved on
    };
    const Case cases[] = {
        {"line edit", [](ShortcutWindow &w) -> QWidget * { return w.field; }, false},
        {"editable combo box", [](ShortcutWindow &w) -> QWidget * { return w.combo; }, false},
        {"read-only text", [](ShortcutWindow &w) -> QWidget * { return w.readOnly; }, true},
        {"button", [](ShortcutWindow &w) -> QWidget * { return w.button; }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShortcutWindow w;
        QWidget *focused = c.focused(w);
        focused->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(focused->hasFocus() || focused->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(w.screen->controller().isShowing(), c.menuShown);
        // Taken at the application level, the key never reaches the focus chain.
        const bool focusStayed = focused->hasFocus() || focused->isAncestorOf(QApplication::focusWidget());
        EXPECT_EQ(focusStayed, c.menuShown);
        w.time.advance(6000);
    }
}

TEST(DesktopAccessibilityShortcutScreenKeys, KeysFromTheWindowSystemOpenAndCloseTheMenu)
{
    // Sent to the window as the window system sends them: the window sees the key before
    // the focused widget does.
    ShortcutWindow w;
    w.button->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w.window.windowHandle(), Qt::Key_Tab);
    EXPECT_TRUE(w.screen->controller().isShowing());
    w.time.advance(1500); // past the lock after a Tab
    QTest::keyClick(w.window.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(w.screen->controller().isShowing());

    // A text field in use keeps its Tab.
    w.time.advance(6000);
    w.field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w.window.windowHandle(), Qt::Key_Tab);
    EXPECT_FALSE(w.screen->controller().isShowing());
}

// Escape hides the menu's view however soon after the Tab it comes: before the fade in has
// drawn a frame, halfway through it, or once it is over.
TEST(DesktopAccessibilityShortcutScreenKeys, EscapeHidesTheMenuAtAnyPointOfItsFadeIn)
{
    for (const int afterTabMs : {0, ShortcutScreen::kFadeMs / 2, 1500}) {
        SCOPED_TRACE(afterTabMs);
        ShortcutWindow w;
        w.button->setFocus(Qt::OtherFocusReason);
        auto *view = w.screen->findChild<ShortcutScreen *>();
        ASSERT_NE(view, nullptr);
        QTest::keyClick(w.window.windowHandle(), Qt::Key_Tab);
        EXPECT_TRUE(view->isVisible());
        w.time.advance(afterTabMs);
        QTest::keyClick(w.window.windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(w.screen->controller().isShowing());
        w.time.advance(ShortcutScreen::kFadeMs + 100);
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(view->shownOpacity(), 0.0);
    }
}
