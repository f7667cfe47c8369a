#pragma once

#include "app/controllers/panel_from_dj_board_controller.h"
#include "app/models/model_program.h"
#include "app/widgets/boards/program_home_board.h"
#include "toolkit/app_context.h"

#include <QPointer>
#include <QWidget>

class PanelFromDJBoardPage;

// The programme home's "From DJ" tab: the DJ's photos, poll results and notices of one
// programme in its own nested navigator, whose named route "/programHomePhoto" opens one
// photo. Kept while another tab is shown (lists and navigator stay).
class PanelFromDJBoard : public ProgramHomeBoard
{
    Q_OBJECT
public:
    static constexpr int kScreenCode = 8;
    static const QString kEntryRoute; // "/programHomePhoto"

    PanelFromDJBoard(const toolkit::AppContext &context, RouteProgramHomeController *home, ModelProgram program, int tabIndex,
                     QWidget *parent = nullptr);

    PanelFromDJBoardController &boardController() const { return *m_board; }
    PanelFromDJBoardPage *page() const;

private:
    PanelFromDJBoardController *m_board;
    QPointer<PanelFromDJBoardPage> m_page;
};
