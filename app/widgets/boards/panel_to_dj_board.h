#pragma once

#include "app/models/model_program.h"
#include "app/models/model_to_dj_text.h"
#include "app/widgets/boards/program_home_board.h"
#include "toolkit/app_context.h"

#include <QPointer>
#include <QWidget>

class PanelToDJBoardController;
class PanelToDJBoardList;
class RouteProgramHomeController;

// The programme home's "게시판" tab: the to-DJ board of one programme in its own nested
// navigator, whose named route "/programHomeToDj" opens one text.
class PanelToDJBoard : public ProgramHomeBoard
{
    Q_OBJECT
public:
    static constexpr int kScreenCode = 4;
    static const QString kEntryRoute; // "/programHomeToDj"

    PanelToDJBoard(const toolkit::AppContext &context, RouteProgramHomeController *home, ModelProgram program, int tabIndex,
                   QWidget *parent = nullptr);

    PanelToDJBoardController &boardController() const { return *m_board; }
    // The list page, once built.
    PanelToDJBoardList *list() const;

private:
    PanelToDJBoardController *m_board;
    QPointer<PanelToDJBoardList> m_list;
};
