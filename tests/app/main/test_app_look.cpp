#include "app/main/app_look.h"
#include "app/routes/program_date_picker.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/focus_ring.h"
#include "toolkit/toolkit_palette.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The application's look for one test, put back afterwards.
class AppLookTest : public ::testing::Test
{
protected:
    void SetUp() override { setUpAppLook(*qApp); }

    // The schedule's picker on 16 December 2026, the 30 days before it pickable, in its card's size.
    ProgramDatePicker &shownPicker()
    {
        const QDate today(2026, 12, 16);
        m_picker = std::make_unique<ProgramDatePicker>(today, today.addDays(-30), today);
        m_picker->resize(340, 400);
        m_picker->show();
        return *m_picker;
    }
    void TearDown() override
    {
        qApp->setStyleSheet(m_styleSheet);
        QApplication::setFont(m_font);
        QApplication::setPalette(m_palette);
        toolkit::installPalette(m_toolkitPalette);
    }

private:
    std::unique_ptr<ProgramDatePicker> m_picker;
    QString m_styleSheet = qApp->styleSheet();
    QFont m_font = QApplication::font();
    QPalette m_palette = QApplication::palette();
    toolkit::Palette m_toolkitPalette = toolkit::palette();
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

// Every dialog, sheet and card of the toolkit dims the page with the theme's one barrier,
// whatever the toolkit's own palette holds.
TEST_F(AppLookTest, DialogsDimThePageWithTheThemesBarrier)
{
    toolkit::installPalette({.barrier = Qt::transparent});
    setUpAppLook(*qApp);
    EXPECT_EQ(toolkit::palette().barrier, RoziziTheme::color(ThemeColor::barrier));
}

// The look draws the keyboard's focus as the ring: a button that Tab reaches in an active
// window is ringed, and the style draws no focus box of its own.
TEST_F(AppLookTest, TheKeyboardsFocusIsTheRing)
{
    QWidget window;
    window.resize(200, 120);
    auto *button = new QPushButton(QStringLiteral("확인"), &window);
    button->setGeometry(40, 40, 100, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->clearFocus();
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), button);
    EXPECT_EQ(FocusRing::ringed(), button);

    QImage box(40, 20, QImage::Format_ARGB32);
    box.fill(Qt::white);
    QPainter painter(&box);
    QStyleOptionFocusRect focus;
    focus.rect = box.rect().adjusted(2, 2, -2, -2);
    focus.state = QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange | QStyle::State_Enabled;
    QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, button);
    painter.end();
    QImage white(box.size(), box.format());
    white.fill(Qt::white);
    EXPECT_EQ(box, white);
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

// The widest blank between two strokes of the month header's text, as drawn: between the
// previous and the next month's arrows, a column with a dark pixel is ink.
int widestBlankInHeader(QCalendarWidget *calendar)
{
    auto *bar = calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"));
    auto *previous = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_prevmonth"));
    auto *next = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_nextmonth"));
    if (!bar || !previous || !next)
        return -1;
    const QImage shown = bar->grab().toImage().scaled(bar->size());
    int widest = 0;
    int lastInk = -1;
    for (int x = previous->geometry().right() + 1; x < next->geometry().left(); ++x) {
        bool ink = false;
        for (int y = 0; y < shown.height() && !ink; ++y)
            ink = qGray(shown.pixel(x, y)) < 128;
        if (!ink)
            continue;
        if (lastInk >= 0)
            widest = std::max(widest, x - lastInk - 1);
        lastInk = x;
    }
    return lastInk < 0 ? -1 : widest;
}

// The picker's month header reads as Korean writes it, year first, one blank between: "2026년
// 12월"; the days it does not take (after today) are drawn lighter than the days it does, on
// the same ground.
TEST_F(AppLookTest, TheDatePickerReadsYearThenMonthAndGreysTheDaysItDoesNotTake)
{
    ProgramDatePicker &picker = shownPicker();
    QCalendarWidget *calendar = picker.calendar();
    auto *year = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton"));
    auto *month = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_TRUE(year && month);
    QApplication::processEvents();
    EXPECT_EQ(year->text() + QLatin1Char(' ') + month->text(), QStringLiteral("2026년 12월"));
    EXPECT_LT(year->geometry().right(), month->geometry().left());
    // A blank of this bold 15 px text is 4 px wide; its letters stand 1 to 3 px apart.
    const int blank = widestBlankInHeader(calendar);
    EXPECT_GE(blank, 3);
    EXPECT_LE(blank, 7);

    // The darkest pixel of a day's cell: its digits.
    auto *days = calendar->findChild<QTableView *>();
    ASSERT_NE(days, nullptr);
    const QImage shown = days->viewport()->grab().toImage();
    const auto digits = [&](int day) {
        QAbstractItemModel *model = days->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                // December's grid shows 15 and 17 once each (November's last days, January's first).
                if (index.data().toInt() != day)
                    continue;
                const QRect cell = days->visualRect(index);
                int darkest = 255;
                for (int y = cell.top(); y <= cell.bottom(); ++y)
                    for (int x = cell.left(); x <= cell.right(); ++x)
                        darkest = std::min(darkest, qGray(shown.pixel(x * shown.width() / days->viewport()->width(), y * shown.height() / days->viewport()->height())));
                return darkest;
            }
        }
        return -1;
    };
    const int pickable = digits(15);
    const int later = digits(17);
    ASSERT_GE(pickable, 0);
    ASSERT_GE(later, 0);
    EXPECT_LT(pickable, 90);
    EXPECT_GT(later, pickable + 60);
    // Every day but the chosen one on the same white ground, those after today too: no band
    // that reads as a chosen range. Row 0 holds the weekdays' names.
    for (int row = 1; row < days->model()->rowCount(); ++row) {
        for (int column = 0; column < days->model()->columnCount(); ++column) {
            const QModelIndex index = days->model()->index(row, column);
            if (days->selectionModel()->isSelected(index))
                continue;
            const QRect cell = days->visualRect(index);
            const QPoint corner = QPoint(cell.left() + 2, cell.top() + 2) * shown.width() / days->viewport()->width();
            EXPECT_EQ(shown.pixelColor(corner), QColor(Qt::white)) << "day " << index.data().toInt();
        }
    }
    // Another month keeps the unit and the blank: the calendar writes the year's text again
    // from its editor.
    calendar->showPreviousMonth();
    QApplication::processEvents();
    EXPECT_EQ(year->text() + QLatin1Char(' ') + month->text(), QStringLiteral("2026년 11월"));
    EXPECT_LE(widestBlankInHeader(calendar), 7);
}

// The schedule's date picker shows a whole week in its card, its month's arrows our own.
TEST_F(AppLookTest, TheDatePickerShowsSevenDaysAndOurArrows)
{
    ProgramDatePicker &picker = shownPicker();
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
