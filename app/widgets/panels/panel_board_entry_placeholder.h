#pragma once

#include "app/routes/route_state_base.h"

class QLabel;

// Stands in for a board entry's detail page until the board screens exist: it shows which
// entry its route message names.
class PanelBoardEntryPlaceholder : public RouteStateBase
{
    Q_OBJECT
public:
    explicit PanelBoardEntryPlaceholder(QString boardName, QWidget *parent = nullptr);

    int boardID() const { return m_boardID; }
    QCoro::Task<void> onReceiveRouteMessage(RouteMessage message) override;

private:
    QString m_boardName;
    QLabel *m_text;
    int m_boardID = 0;
};
