#pragma once

#include "app/widgets/panels/panel_board_placeholder.h"

// The programme home's "From DJ" tab: photos open at "/programHomePhoto".
class PanelFromDJBoard : public PanelBoardPlaceholder
{
public:
    explicit PanelFromDJBoard(QWidget *parent = nullptr, RouteProgramHomeController *home = nullptr, int tabIndex = -1)
        : PanelBoardPlaceholder(QStringLiteral("From DJ"), QStringLiteral("/programHomePhoto"), parent, home, tabIndex)
    {
    }
};
