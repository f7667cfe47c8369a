#pragma once

#include "toolkit/app_context.h"

#include <QWidget>

class QLabel;
class QPushButton;

// "/main" until the full main screen exists: the channel, the programme on air, the song on
// air and a play/pause button. It does what the main screen does when it first shows, without
// which nothing plays: it sets the player up (its stop check being the network watch's stop
// action), switches the programme data to the current station, and after its first frame
// starts the heartbeat and takes the channel's colour.
class RouteMain : public QWidget
{
    Q_OBJECT
public:
    explicit RouteMain(const toolkit::AppContext &context, QWidget *parent = nullptr);

    QLabel *channelLabel() const { return m_channel; }
    QLabel *programLabel() const { return m_program; }
    QLabel *songLabel() const { return m_song; }
    QPushButton *playButton() const { return m_play; }

private:
    void afterFirstFrame();
    void updateChannel();
    void updateProgram();
    void updateSong();
    void updatePlayButton();
    void onPlayPause();

    toolkit::AppContext m_context;
    QLabel *m_channel = nullptr;
    QLabel *m_program = nullptr;
    QLabel *m_song = nullptr;
    QPushButton *m_play = nullptr;
    bool m_showsPause = false;
};
