#include "app/main/app_look.h"
#include "app/routes/program_date_picker.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QIcon>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The application's look for one test, put back afterwards.
class AppLookTest : public ::testing::Test
{
protected:
    void SetUp() override { setUpAppLook(*qApp); }
    void TearDown() override
    {
        qApp->setStyleSheet(m_styleSheet);
        QApplication::setFont(m_font);
        QApplication::setPalette(m_palette);
    }

private:
    QString m_styleSheet = qApp->styleSheet();
    QFont m_font = QApplication::font();
    QPalette m_palette = QApplication::palette();
};

class OpenScrollBar : public QScrollBar
{
public:
    QRect partRect(QStyle::SubControl part) const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, part, this);
    }
};

} // namespace

TEST_F(AppLookTest, TextIsThirteenPixelsWhateverTheTextScale)
{
    EXPECT_EQ(QApplication::font().pixelSize(), 13);
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("Noto Sans CJK KR"));
}

// A list's scroll bar is the application's own: thin, without the arrows at its ends.
TEST_F(AppLookTest, ScrollBarsAreThinWithoutArrows)
{
    QScrollArea area;
    auto *content = new QWidget;
    content->setMinimumSize(100, 2000);
    area.setWidget(content);
    area.resize(200, 300);
    area.show();
    // A bar of the same class that can tell its parts (any scroll bar takes the look).
    auto *bar = new OpenScrollBar;
    area.setVerticalScrollBar(bar);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_LE(bar->width(), 8);
    EXPECT_TRUE(bar->partRect(QStyle::SC_ScrollBarAddLine).isEmpty()) << bar->partRect(QStyle::SC_ScrollBarAddLine).height();
    EXPECT_TRUE(bar->partRect(QStyle::SC_ScrollBarSubLine).isEmpty()) << bar->partRect(QStyle::SC_ScrollBarSubLine).height();
}

// The schedule's date picker shows a whole week in its card, its month's arrows our own.
TEST_F(AppLookTest, TheDatePickerShowsSevenDaysAndOurArrows)
{
    const QDate today(2026, 12, 16);
    ProgramDatePicker picker(today, today.addDays(-30), today);
    picker.resize(340, 400);
    picker.show();
    QCalendarWidget *calendar = picker.calendar();
    EXPECT_LE(calendar->minimumSizeHint().width(), calendar->width());
    auto *days = calendar->findChild<QTableView *>();
    ASSERT_NE(days, nullptr);
    const int lastColumn = days->model()->columnCount() - 1;
    EXPECT_LE(days->columnViewportPosition(lastColumn) + days->columnWidth(lastColumn), days->viewport()->width());
    const std::pair<const char *, const char *> arrows[] = {{"qt_calendar_prevmonth", ":/assets/images/arrow_backward.png"},
                                                            {"qt_calendar_nextmonth", ":/assets/images/arrow_forward.png"}};
    for (const auto &[name, asset] : arrows) {
        auto *arrow = calendar->findChild<QToolButton *>(QLatin1String(name));
        ASSERT_NE(arrow, nullptr) << name;
        EXPECT_EQ(arrow->icon().pixmap(20).toImage(), QIcon(QLatin1String(asset)).pixmap(20).toImage()) << name;
    }
}
