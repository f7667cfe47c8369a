#include "app/controllers/controller_control_slide_chat.h"

ControlSlideChatController::ControlSlideChatController(ControlEmojiContainerMessenger &emojiMessenger,
                                                       FloatingBottomPanelController &floatingBottomPanel, QObject *parent)
    : ChangeNotifier(parent)
    , m_emojiMessenger(emojiMessenger)
    , m_floatingBottomPanel(floatingBottomPanel)
{
}

void ControlSlideChatController::panelClose()
{
    Q_EMIT panelClosed();
}
