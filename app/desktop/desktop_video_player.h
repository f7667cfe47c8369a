#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace platform {
class IMediaPlayer;
}

// Shows the video of an engine player, centred at the video's aspect ratio. Until the
// player has a frame of at least 1 × 1 (and always for a player without video) it is an
// empty box of 0 × 0.
class DesktopVideoPlayer : public QWidget
{
    Q_OBJECT
public:
    explicit DesktopVideoPlayer(platform::IMediaPlayer *player, QWidget *parent = nullptr);

    // A new engine player id, never handed out before in this run; 0 (the audio player)
    // and 1 (the visible-radio video) are reserved.
    static int idGenerator();

    bool hasVideo() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<platform::IMediaPlayer> m_player;
    QSize m_videoSize;
};
