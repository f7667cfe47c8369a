#pragma once

#include "toolkit/app_context.h"

#include <QWidget>

class QLabel;
class QPushButton;

// Stand-in until the on-air screen is built: the main screen's tab 2 shows the channel, the
// programme on air, the song on air and a play/pause button, so the radio stays
// controllable.
class RouteOnair : public QWidget
{
    Q_OBJECT
public:
    explicit RouteOnair(const toolkit::AppContext &context, QWidget *parent = nullptr);

    QLabel *channelLabel() const { return m_channel; }
    QLabel *programLabel() const { return m_program; }
    QLabel *songLabel() const { return m_song; }
    QPushButton *playButton() const { return m_play; }

private:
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
