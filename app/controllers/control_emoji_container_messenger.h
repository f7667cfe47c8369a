#pragma once

#include "toolkit/change_notifier.h"

// The emoji picker's state, shared by the picker, the chat board and the slide chat: whether
// the picker is shown and which emoji goes with the next line. The main screen's emoji host
// makes one and hands it to everything below it.
class ControlEmojiContainerMessenger : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;

    bool isOpen() const { return m_isOpen; }
    bool isSelected() const { return m_isSelected; }
    int emoClass() const { return m_emoClass; }
    int emoCode() const { return m_emoCode; }

    void openEmojiContainer();
    void closeEmojiContainer();
    // Stores the class and code; only a choice with both not 0 counts as chosen. Choosing
    // does not close the picker.
    void selectEmoji(int emoClass, int emoCode);
    void emojiSettingClear();

private:
    bool m_isOpen = false;
    bool m_isSelected = false;
    int m_emoClass = 0;
    int m_emoCode = 0;
};
