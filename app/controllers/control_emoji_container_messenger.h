#pragma once

#include "toolkit/change_notifier.h"

// Stand-in until the chat's emoji picker is built: the main screen provides the messenger
// through which the slide chat closes the picker, and the picker does not exist yet, so
// there is nothing to close.
class ControlEmojiContainerMessenger : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;

    // Closes the emoji picker (there is none yet).
    void closeEmojiContainer() {}
};
