#pragma once

#include "app/controllers/controller_program_home_panel_base.h"

#include <QWidget>

class RoziziNavigatorState;
class RouteProgramHomeController;

// Stands in for a programme-home board tab until the board screens exist: a nested
// navigator whose first page is the board's list and whose one named route shows the entry
// its route message names.
class PanelBoardPlaceholder : public QWidget
{
    Q_OBJECT
public:
    // home and tabIndex: the programme home whose tab the board is (none: a board on its own).
    PanelBoardPlaceholder(QString title, QString entryRoute, QWidget *parent = nullptr, RouteProgramHomeController *home = nullptr,
                          int tabIndex = -1);

    ProgramHomePanelBaseContoller *controller() const { return m_controller; }
    RoziziNavigatorState *navigatorState() const { return m_navigator; }

private:
    ProgramHomePanelBaseContoller *m_controller;
    RoziziNavigatorState *m_navigator;
};
