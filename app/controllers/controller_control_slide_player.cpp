#include "app/controllers/controller_control_slide_player.h"

ControllerControlSlidePlayer::ControllerControlSlidePlayer(PlayerProvider &playerProvider, QObject *parent)
    : ChangeNotifier(parent)
    , m_playerProvider(playerProvider)
{
}

void ControllerControlSlidePlayer::openPanel()
{
    if (m_open)
        return;
    m_open = true;
    notifyListeners();
}

void ControllerControlSlidePlayer::closePanel()
{
    if (!m_open)
        return;
    m_open = false;
    notifyListeners();
}
