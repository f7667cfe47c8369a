#include "app/routes/program_date_picker.h"

#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/dialogs/dialog_parts.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"
#include "toolkit/second_press_guard.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr int kPickerWidth = 340;

// The month's header in the application's look: white, the month and year in bold black, our
// own arrows, no menus or stock icons.
void styleCalendar(QCalendarWidget *calendar)
{
    calendar->setStyleSheet(RoziziTheme::sheet(u"QWidget#qt_calendar_navigationbar { background: white; }"
                                               "QToolButton { color: @text; background: transparent; border: none;"
                                               " @subtitleBold; padding: 4px; }"
                                               "QToolButton#qt_calendar_yearbutton { padding-left: 4px; padding-right: 0px; }"
                                               "QToolButton#qt_calendar_monthbutton { padding-left: 4px; padding-right: 4px; }"
                                               "QToolButton::menu-indicator { image: none; width: 0px; }"
                                               "QToolButton:hover { background: @surfaceMuted; border-radius: 4px; }"));
    const std::pair<const char *, const char *> arrows[] = {{"qt_calendar_prevmonth", "assets/images/arrow_backward.png"},
                                                            {"qt_calendar_nextmonth", "assets/images/arrow_forward.png"}};
    for (const auto &[name, asset] : arrows) {
        if (auto *arrow = calendar->findChild<QToolButton *>(QLatin1String(name))) {
            arrow->setIcon(assetIcon(QLatin1String(asset)));
            arrow->setIconSize(QSize(20, 20));
            // A stepper: each press is one month more, the second of a double click too.
            toolkit::SecondPressGuard::takesDoubleClick(arrow);
        }
    }
}

// The header's two buttons as wide as their texts and paddings (4 px at the year's left, at
// either side of the month), so that the year and the month stand one blank apart: a tool
// button pads its text by a blank at either side and more, which left three blanks' width
// between "2026년" and "12월". Their texts change with the month shown.
void hugTexts(QToolButton *year, QToolButton *month)
{
    for (const auto &[button, padding] : {std::pair{year, 4}, std::pair{month, 8}}) {
        button->ensurePolished();
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + padding);
    }
}

// Korean writes the year first, "2026년 12월": the year's button (and its editor, shown in its
// place) before the month's menu. The calendar sets the year button's text from its editor's
// text, so the editor's suffix puts "년" on both, with no gap of a separate label between.
void koreanMonthHeader(QCalendarWidget *calendar)
{
    auto *bar = calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"));
    auto *row = bar ? qobject_cast<QBoxLayout *>(bar->layout()) : nullptr;
    auto *month = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    auto *year = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton"));
    auto *yearEdit = calendar->findChild<QSpinBox *>(QStringLiteral("qt_calendar_yearedit"));
    if (!row || !month || !year || !yearEdit) {
        Logger::error("ProgramDatePicker", QStringLiteral("the calendar's month header has no month or year button"));
        return;
    }
    yearEdit->setSuffix(QStringLiteral("년"));
    year->setText(yearEdit->text());
    row->removeWidget(month);
    const int afterYear = row->indexOf(row->indexOf(yearEdit) >= 0 ? static_cast<QWidget *>(yearEdit) : year) + 1;
    row->insertWidget(afterYear, month);
    hugTexts(year, month);
    QObject::connect(calendar, &QCalendarWidget::currentPageChanged, year, [year, month] { hugTexts(year, month); });
}

// Days outside the range look as they are: not pickable (the calendar takes no tap on them but
// would draw them like the others), greyed text on the ordinary ground (the theme's ground is
// the palette's base in every state, so no grey band reads as a chosen range). The grid shows
// at most six weeks around a month in range.
void greyOutsideRange(QCalendarWidget *calendar, QDate first, QDate last)
{
    QTextCharFormat outside;
    outside.setForeground(RoziziTheme::color(ThemeColor::textHint));
    constexpr int kGridDays = 42;
    for (int day = 1; day <= kGridDays; ++day) {
        calendar->setDateTextFormat(last.addDays(day), outside);
        calendar->setDateTextFormat(first.addDays(-day), outside);
    }
}

} // namespace

ProgramDatePicker::ProgramDatePicker(QDate initial, QDate first, QDate last, QWidget *parent)
    : QWidget(parent)
    , m_calendar(new QCalendarWidget)
    , m_ok(dialog_parts::textButton(QStringLiteral("확인")))
    , m_cancel(dialog_parts::textButton(QStringLiteral("취소")))
{
    setObjectName(QStringLiteral("ProgramDatePicker"));
    const auto layouts = dialog_parts::fillWithCard(this, QMargins(8, 12, 8, 8));
    m_calendar->setObjectName(QStringLiteral("programDateCalendar"));
    m_calendar->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    m_calendar->setDateRange(first, last);
    m_calendar->setSelectedDate(initial);
    m_calendar->setMinimumHeight(260);
    styleCalendar(m_calendar);
    koreanMonthHeader(m_calendar);
    greyOutsideRange(m_calendar, first, last);
    layouts.body->addWidget(m_calendar);
    layouts.card->addWidget(dialog_parts::divider());
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    m_cancel->setObjectName(QStringLiteral("programDateCancel"));
    m_ok->setObjectName(QStringLiteral("programDateOk"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(dialog_parts::divider(Qt::Vertical));
    buttons->addWidget(m_ok);
    layouts.card->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, [this] { dialog_parts::closeDialog(this); });
    connect(m_ok, &QPushButton::clicked, this, [this] { dialog_parts::closeDialog(this, m_calendar->selectedDate()); });
}

QCoro::Task<std::optional<QDate>> showProgramDatePicker(QPointer<QWidget> context, QDate initial, QDate first, QDate last)
{
    toolkit::Navigator *navigator = dialog_parts::rootNavigator(context);
    if (!navigator) {
        Logger::error("ProgramDatePicker", QStringLiteral("no navigator to show the picker on"));
        co_return std::nullopt;
    }
    // Wider than the message dialogs: a month's grid needs the room.
    toolkit::ModalRoute::Options options;
    options.barrierDismissible = true;
    options.contentWidth = [](int navigatorWidth) { return std::clamp(navigatorWidth - 24, 0, kPickerWidth); };
    auto *route = new toolkit::ModalRoute([initial, first, last]() -> QWidget * { return new ProgramDatePicker(initial, first, last); },
                                          options);
    auto shown = navigator->push(route);
    const QVariant picked = co_await std::move(shown);
    if (!picked.canConvert<QDate>() || !picked.toDate().isValid())
        co_return std::nullopt;
    co_return picked.toDate();
}
