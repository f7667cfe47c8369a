#pragma once

#include "toolkit/change_notifier.h"

class PlayerProvider;

// Stand-in until the slide player is built: the main screen closes the player's panel on
// every tab switch, and its back action first closes the panel when it is attached and
// open. The panel is a flag here (openPanel stands for the listener pulling it up).
class ControllerControlSlidePlayer : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    explicit ControllerControlSlidePlayer(PlayerProvider &playerProvider, QObject *parent = nullptr);

    PlayerProvider &playerProvider() const { return m_playerProvider; }

    // The panel is on screen and pulled up.
    bool isPanelAttachedAndOpen() const { return m_open; }
    void openPanel();
    void closePanel();

private:
    PlayerProvider &m_playerProvider;
    bool m_open = false;
};
