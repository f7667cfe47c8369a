#pragma once

#include "app/controllers/controller_program_home_panel_base.h"
#include "app/widgets/boards/board_entry_route.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QVariant>
#include <QWidget>

class FastScrollArea;
class RouteProgramHomeController;
class RoziziNavigatorState;

namespace toolkit {
class Route;
}

// A board tab of the programme home: its controller (which keeps the tab's nested navigator
// attached while the tab is the selected one) and that navigator, whose first page is the
// board's list.
class ProgramHomeBoard : public QWidget
{
    Q_OBJECT
public:
    ProgramHomePanelBaseContoller *controller() const { return m_controller; }
    RoziziNavigatorState *navigatorState() const { return m_navigator; }

protected:
    using ListBuilder = std::function<QWidget *()>;

    explicit ProgramHomeBoard(QWidget *parent = nullptr);
    // Takes the controller (kept as a child) and places the nested navigator: its first page
    // is what list builds (the controller's context), its one named route entryRoute shows
    // the entry find gives for the route's boardID.
    void setUp(const toolkit::AppContext &context, RouteProgramHomeController *home, ProgramHomePanelBaseContoller *controller,
               ListBuilder list, const QString &entryRoute, BoardEntryRoute::Find find);

private:
    ProgramHomePanelBaseContoller *m_controller = nullptr;
    RoziziNavigatorState *m_navigator = nullptr;
};

// Pushes route where the shown board's pages go: through the navigator manager onto the
// navigator attached last (the board's own while its tab is shown), or, outside the
// application's navigation, onto the navigator holding context. Completes with the route's
// result (nothing when it was not pushed).
QCoro::Task<QVariant> pushOnBoard(QWidget *context, toolkit::Route *route);

// Gives widget a white background; answers it.
QWidget *whiteBackground(QWidget *widget);
// Makes scroll, holding column (resized with it, no frame), the whole of page; answers scroll.
FastScrollArea *fillWithScroll(QWidget *page, FastScrollArea *scroll, QWidget *column);
