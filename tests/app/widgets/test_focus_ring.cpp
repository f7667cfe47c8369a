// The keyboard's focus on buttons: the theme's ring around a button that Tab reached, never
// Qt's own box. The ratio is the window's own: 1 in the ordinary run, 2 in the run under
// QT_SCALE_FACTOR=2 (tests/CMakeLists.txt).
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/focus_ring.h"
#include "tests/app/widgets/focus_marks.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using focus_marks::bluePixels;
using focus_marks::ringedAt;

// The application's style and ring, in an active window on a white page with the design's
// dark pill ("문의하기") and a plain square button, nothing focused yet.
class FocusRingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        focus_marks::installAppFocusLook();
        window = std::make_unique<QWidget>();
        window->setAutoFillBackground(true);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, Qt::white);
        window->setPalette(palette);
        window->resize(300, 200);
        pill = new QPushButton(QStringLiteral("문의하기"), window.get());
        pill->setObjectName(QStringLiteral("askButton"));
        pill->setStyleSheet(RoziziTheme::sheet(u"QPushButton { background: black; color: white; border: none; border-radius: 30px; @titleSemibold; }"));
        pill->setGeometry(40, 40, 200, 50);
        plain = new QPushButton(QStringLiteral("확인"), window.get());
        plain->setGeometry(40, 130, 80, 40);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The window gave its first button the focus as it became active: that shows nothing.
        ASSERT_EQ(QApplication::focusWidget(), pill);
        EXPECT_EQ(FocusRing::ringed(), nullptr);
        EXPECT_EQ(bluePixels(shot(), around(pill)), 0);
        pill->clearFocus();
    }

    QImage shot() const { return window->grab().toImage(); }
    // The button and the 6 px around it.
    static QRect around(const QWidget *button) { return button->geometry().adjusted(-6, -6, 6, 6); }

    std::unique_ptr<QWidget> window;
    QPushButton *pill = nullptr;
    QPushButton *plain = nullptr;
};

} // namespace

// The ring's line runs 2 px outside the button, round at the corners the button's style sheet
// gives it (a pill's half height at most), square corners rounded by the ring's own offset.
TEST(FocusRingShape, TheRingFollowsTheButtonsCorners)
{
    struct Case
    {
        const char *sheet;
        QSize size;
        qreal corner;
    };
    const Case cases[] = {
        {"QPushButton { background: black; border-radius: 30px; }", QSize(200, 50), 25},
        {"QPushButton { border: none; border-radius: 20px; background: blue; }", QSize(40, 40), 20},
        {"border-radius: 4px;", QSize(80, 40), 4},
        {"QPushButton { background: black; }", QSize(80, 40), 0},
        {"", QSize(80, 40), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sheet);
        QPushButton button;
        button.setStyleSheet(QString::fromLatin1(c.sheet));
        button.resize(c.size);
        EXPECT_DOUBLE_EQ(FocusRing::cornerRadiusOf(&button), c.corner);
        const FocusRing::Shape shape = FocusRing::shapeFor(QRectF(QPointF(10, 20), QSizeF(c.size)), c.corner);
        EXPECT_EQ(shape.rect, QRectF(QPointF(7, 17), QSizeF(c.size) + QSizeF(6, 6)));
        EXPECT_DOUBLE_EQ(shape.radius, c.corner + 3);
    }
}

// Tab reaches the pill: the ring runs around it and nothing blue lies on it (no box around its
// label); Tab again moves the ring to the next button; a click anywhere puts it away, and a
// button focused by a click shows none.
TEST_F(FocusRingTest, TabShowsTheRingAroundTheButtonAndTheMouseTakesItAway)
{
    QTest::keyClick(window.get(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), pill);
    EXPECT_EQ(FocusRing::ringed(), pill);
    QImage image = shot();
    EXPECT_TRUE(ringedAt(image, pill->geometry()));
    // Inside the pill, its rounded ends aside: black and white only (the text's edges grey),
    // nothing of Qt's box.
    EXPECT_EQ(bluePixels(image, pill->geometry().adjusted(25, 0, -25, 0)), 0);

    QTest::keyClick(window.get(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), plain);
    image = shot();
    EXPECT_TRUE(ringedAt(image, plain->geometry()));
    EXPECT_EQ(bluePixels(image, around(pill)), 0);

    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(280, 190));
    QApplication::processEvents();
    EXPECT_EQ(FocusRing::ringed(), nullptr);
    EXPECT_EQ(bluePixels(shot(), around(plain)), 0);

    // A click gives the pill the focus: no ring, no box, though the window was led by Tab before.
    QTest::mouseClick(pill, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), pill);
    EXPECT_EQ(FocusRing::ringed(), nullptr);
    EXPECT_EQ(bluePixels(shot(), around(pill)), 0);
}

// The focus that moves on by itself when the focused widget hides (a page closing or covered)
// lands on a button with Qt's Tab reason: it is no Tab of the listener's and shows nothing.
TEST_F(FocusRingTest, FocusThatMovesOnWhenAWidgetHidesShowsNoRing)
{
    QTest::keyClick(window.get(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), pill);
    auto *close = new QPushButton(QStringLiteral("닫기"), window.get());
    close->setGeometry(150, 130, 80, 40);
    close->show();
    close->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), close);
    close->hide();
    ASSERT_EQ(QApplication::focusWidget(), pill);
    EXPECT_EQ(FocusRing::ringed(), nullptr);
    EXPECT_EQ(bluePixels(shot(), around(pill)), 0);
}
