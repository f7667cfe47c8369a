#include "app/widgets/controls/widget_utils.h"

#include <QAbstractButton>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A red disc on a transparent square that counts its clicks.
class Disc final : public QAbstractButton
{
public:
    Disc() { setFixedSize(40, 40); }
    int clicks = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::red);
        painter.drawEllipse(rect());
    }
    void nextCheckState() override { ++clicks; }
};

TEST(DisableWidget, BlocksInputAndPaintsTheChildsShapeInGrey)
{
    auto *disc = new Disc;
    disc->setCheckable(true);
    DisableWidget wrapper(disc, true);
    wrapper.show();

    QTest::mouseClick(disc, Qt::LeftButton);
    QTest::keyClick(disc, Qt::Key_Space);
    EXPECT_EQ(disc->clicks, 0);
    QImage shown = wrapper.grab().toImage();
    EXPECT_EQ(shown.pixelColor(20, 20), DisableWidget::kMaskColor);
    const QColor disabledCorner = shown.pixelColor(1, 1); // outside the disc

    wrapper.setDisabledState(false);
    QTest::mouseClick(disc, Qt::LeftButton);
    EXPECT_EQ(disc->clicks, 1);
    shown = wrapper.grab().toImage();
    EXPECT_EQ(shown.pixelColor(20, 20), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(1, 1), disabledCorner); // the shape is kept: what lies around it is untouched

    // A child its owner disabled stays disabled.
    disc->setEnabled(false);
    wrapper.setDisabledState(true);
    wrapper.setDisabledState(false);
    EXPECT_FALSE(disc->isEnabled());
}

} // namespace
