#pragma once

#include "toolkit/change_notifier.h"

class ControlEmojiContainerMessenger;
class FloatingBottomPanelController;

// Stand-in until the slide chat is built: the main screen closes the chat panel when it
// hides its panels and whenever the station changes. There is no panel to open yet, so a
// close only tells panelClosed.
class ControlSlideChatController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    ControlSlideChatController(ControlEmojiContainerMessenger &emojiMessenger, FloatingBottomPanelController &floatingBottomPanel,
                               QObject *parent = nullptr);

    ControlEmojiContainerMessenger &emojiMessenger() const { return m_emojiMessenger; }
    FloatingBottomPanelController &floatingBottomPanelController() const { return m_floatingBottomPanel; }

    void panelClose();

Q_SIGNALS:
    void panelClosed();

private:
    ControlEmojiContainerMessenger &m_emojiMessenger;
    FloatingBottomPanelController &m_floatingBottomPanel;
};
