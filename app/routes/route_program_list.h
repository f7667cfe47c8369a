#pragma once

#include "app/controllers/controller_route_program_list.h"
#include "app/managers/program_time_info.h"
#include "app/models/model_song.h"
#include "app/navigation/route_state_base.h"
#include "app/widgets/kit/tab_strip.h"
#include "platform/scheduler.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QPushButton>

#include <array>
#include <memory>
#include <optional>

class AsyncContent;
class FastScrollArea;
class QLabel;
class SlicedRows;

// The programme schedule, tab 1 of the main screen: one day of the current station's three
// channels, a tab each, every programme an expandable tile; a day picker and the search.
//
// The three lists of a day are asked channel 1, 0, 2, one after the other, and applied only
// when all three arrived: a failure at the start shows the error with its retry, a failure of
// a later load (a picked day, a refresh after a login) keeps the day, lists and tab shown with
// an error line and its retry. Each load that applies rebuilds the lists on the starting tab
// (the channel on air, or the tab of the last pick) and a second later scrolls that list to
// the programme on air (for today).
//
// Its days are Korea's, whatever the machine's zone: the first day shown, "today" and the
// picker's last day. While it is open it follows the clock: the on-air marks move to the
// programme that starts, and at midnight a schedule that showed today shows the new day.
class RouteProgramList : public RouteStateBase
{
    Q_OBJECT
public:
    static constexpr int kScreenCode = 10;
    static constexpr int kScrollStep = 80;
    static constexpr int kBottomMargin = 156;
    static constexpr qint64 kMoveDelayMs = 1000;
    // The longest wait between two looks at the clock (a clock set anew is seen within it).
    static constexpr qint64 kClockCheckMs = 60000;
    // The channels in the order their lists are asked.
    static constexpr std::array<int, 3> kRequestOrder = RouteProgramListController::kRequestOrder;
    static const QStringList &tabTitles();

    explicit RouteProgramList(toolkit::AppContext context = {}, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    const QDateTime &selectedDate() const { return m_selectedDate; }
    RouteProgramListController &controller() const { return *m_controller; }
    const QList<ProgramTimeInfoRef> &list(int channel) const { return m_controller->list(channel); }
    int onAirIndex(int channel) const { return m_controller->onAirIndex(channel); }
    bool datePicked() const { return m_datePicked; }
    int startTab() const { return m_startTab; }
    // The tab that a rebuild starts on.
    int startingTab() const;

    AsyncContent *body() const { return m_body; }
    TabStrip *tabs() const { return m_tabs; }
    FastScrollArea *listArea(int channel) const;
    QPushButton *dateButton() const { return m_dateButton; }
    QPushButton *searchButton() const { return m_search; }
    QWidget *pickErrorLine() const { return m_pickError; }
    // "3월 5일 화요일"
    static QString dateText(const QDate &date);
    // The days the picker offers on a day: 1 January of the year before last up to it.
    static std::pair<QDate, QDate> pickerBounds(const QDate &today);

    // The date row's action.
    QCoro::Task<void> selectDatePicker();
    // Scrolls one channel's list: to the row on air when today is shown (not for row 0),
    // else to the top.
    void moveOnairProgram(int channel);

private:
    enum class Load {
        start,
        refresh,
        pick,
        nextDay // midnight passed while today was shown
    };
    QCoro::Task<void> load(Load kind, QDateTime day, int tab);
    void rebuild();
    QWidget *buildList(int channel);
    void showLoadError(Load kind, QDateTime day, int tab);
    // Moves the on-air marks to the programmes on air now and, when Korea's date changed
    // while today was shown, loads the new day; then waits for the next slot's start.
    void followTheClock();
    void markOnAir(ProgramTimeInfo::Duration time);
    void scheduleClockCheck();

    toolkit::AppContext m_context;
    std::unique_ptr<RouteProgramListController> m_controller;
    QDateTime m_selectedDate;
    bool m_loading = true;
    bool m_datePicked = false;
    int m_startTab = 0;
    bool m_loaded = false;

    AsyncContent *m_body = nullptr;
    QPushButton *m_search = nullptr;
    QPointer<QWidget> m_content;
    QPointer<TabStrip> m_tabs;
    QPointer<QPushButton> m_dateButton;
    QPointer<QWidget> m_pickError;
    std::array<QPointer<FastScrollArea>, 3> m_areas;
    // Each list's tiles come a slice at a time; a scroll to the row on air asked for before
    // they are all there waits for the last one.
    std::array<QPointer<SlicedRows>, 3> m_slices;
    std::array<bool, 3> m_moveWhenBuilt{false, false, false};
    // The tab a rebuild starts on, while it adds the tabs (-1 otherwise).
    int m_startingWhileBuilt = -1;
    platform::ScheduledTimer m_moveTimer;
    // Korea's date at the last look at the clock.
    QDate m_today;
    platform::ScheduledTimer m_clockTimer;
};
