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
    // Where the floating live icons lie over the board, in its coordinates (empty while none
    // shows): its lines wrap before them, and its notice bar and the chosen emoji's preview
    // stop short of them where they lie beside them.
    void setLiveIcons(const QRect &icons);
    // The gap kept before the icons.
    static constexpr int kLiveIconsGap = 8;

private:
    bool m_isInSlideChat;
    PanelBoardState *m_state;
};
