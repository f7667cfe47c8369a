#pragma once

#include "app/navigation/route_state_base.h"
#include "toolkit/app_context.h"
#include "toolkit/route_transition.h"

#include <QPointer>
#include <QWidget>

class PanelBoardState;

// The chat board as the slide chat and the visible-radio screen place it.
class PanelBoard : public QWidget
{
    Q_OBJECT
public:
    PanelBoard(const toolkit::AppContext &context, bool isInSlideChat, QWidget *parent = nullptr);

    bool isInSlideChat() const { return m_isInSlideChat; }
    PanelBoardState *state() const { return m_state; }
    // Room its lines keep free along their right edge (ChatLineList::setRightRoom).
    void setRightRoom(int room);

private:
    bool m_isInSlideChat;
    PanelBoardState *m_state;
};
