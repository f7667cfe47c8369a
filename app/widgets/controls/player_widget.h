#pragma once

#include "platform/scheduler.h"
#include "toolkit/route_transition.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ControlDesktopVolumeSlider;
class DesktopVideoPlayer;
class PlayerIconButton;
class QGraphicsOpacityEffect;
class QLabel;
class QSlider;

namespace platform {
class IMediaPlayer;
}

// The visible radio's video with its controls over it: a veil, the back button and the
// title at the top, the progress with its two labels and the full-screen button at the
// bottom, and the vertical volume slider of this player at the right. The controls hide 3 s
// after they were shown (fading out in 300 ms, then taking no input); a tap on the video
// shows or hides them. The progress only shows: with a time window (start differs from end)
// the Korea clock within it, otherwise the engine's position within its duration.
class PlayerWidget : public QWidget
{
    Q_OBJECT
public:
    using FullScreenAction = std::function<void(QWidget *context)>;

    struct Settings
    {
        platform::IMediaPlayer *player = nullptr;
        QString title;
        QDateTime start;
        QDateTime end;
        bool isFullScreen = false;
        FullScreenAction fullScreenAction;
    };

    struct Progress
    {
        qint64 minimum = 0;
        qint64 maximum = 0;
        qint64 value = 0;
        QString startLabel;
        QString endLabel;

        bool operator==(const Progress &) const = default;
    };

    // Said over the frame when the video cannot be played.
    static const QString kUnavailableText;

    static constexpr int kHideMs = 3000;
    static constexpr int kFadeMs = 300;
    static constexpr int kVolumeWidth = 30;
    static constexpr int kVolumeRight = 30;
    static constexpr int kVolumeBottom = 50;

    explicit PlayerWidget(Settings settings, QWidget *parent = nullptr);
    ~PlayerWidget() override;

    // The slider's range, value and labels: the clock ("HH:mm:ss") in [start, end] when they
    // differ, else the engine's position in [0, duration] ("H:MM:SS.ffffff").
    static Progress progressFor(const QDateTime &start, const QDateTime &end, const QDateTime &koreaNow, qint64 positionMs,
                                qint64 durationMs);
    // "0:01:05.000000".
    static QString durationText(qint64 ms);

    bool controlsHidden() const { return m_controlsHidden; }
    bool isFullScreen() const { return m_settings.isFullScreen; }
    Progress progress() const { return m_progress; }
    QWidget *controls() const { return m_controls; }
    DesktopVideoPlayer *videoView() const { return m_video; }
    PlayerIconButton *backButton() const { return m_back; }
    PlayerIconButton *fullScreenButton() const { return m_fullScreen; }
    ControlDesktopVolumeSlider *volumeSlider() const { return m_volume; }

    // Says over the frame that the video cannot be played (the controls stay usable).
    void showUnavailable();
    QLabel *unavailableLabel() const { return m_unavailable; }

    // A tap on the video: shows hidden controls (for another 3 s), or hides shown ones.
    void toggleControls();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void restartHideTimer();
    void setControlsHidden(bool hidden);
    void refreshProgress();
    void placeLayers();

    Settings m_settings;
    QPointer<platform::IMediaPlayer> m_player;
    platform::ScheduledTimer m_hideTimer;
    bool m_controlsHidden = false;
    Progress m_progress;
    toolkit::RouteTransition m_fade; // 1: the controls are shown
    DesktopVideoPlayer *m_video = nullptr;
    QLabel *m_unavailable = nullptr;
    QWidget *m_controls = nullptr;
    QPointer<QGraphicsOpacityEffect> m_controlsOpacity;
    QWidget *m_topBar = nullptr;
    QWidget *m_bottomBar = nullptr;
    PlayerIconButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    QSlider *m_slider = nullptr;
    QLabel *m_startLabel = nullptr;
    QLabel *m_endLabel = nullptr;
    PlayerIconButton *m_fullScreen = nullptr;
    ControlDesktopVolumeSlider *m_volume = nullptr;
};
