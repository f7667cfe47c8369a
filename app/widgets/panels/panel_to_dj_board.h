#pragma once

#include "app/widgets/panels/panel_board_placeholder.h"

// The programme home's "게시판" tab: texts open at "/programHomeToDj".
class PanelToDJBoard : public PanelBoardPlaceholder
{
public:
    explicit PanelToDJBoard(QWidget *parent = nullptr, RouteProgramHomeController *home = nullptr, int tabIndex = -1)
        : PanelBoardPlaceholder(QStringLiteral("게시판"), QStringLiteral("/programHomeToDj"), parent, home, tabIndex)
    {
    }
};
