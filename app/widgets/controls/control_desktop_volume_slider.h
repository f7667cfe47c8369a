#pragma once

#include "app/desktop/desktop_audio_handler.h"
#include "platform/media_engine/media_engine.h"
#include "toolkit/route_transition.h"

#include <QAbstractSlider>
#include <QColor>
#include <QPointer>
#include <QWidget>

class PlayerIconButton;
class QGraphicsOpacityEffect;
class VolumeTrackSlider;

// The volume control of the player surfaces: a speaker icon that mutes and unmutes on a
// click, and a volume slider shown while the mouse is over the icon or the slider (or
// always). It acts on the audio handler, whose volume the preferences keep, or directly on
// another engine player, whose volume they do not. Muting and unmuting act on the engine
// player directly, so they are never stored; on the audio handler they go through the
// handler, which keeps the volume before the mute for every control of it. What it shows is
// always the target player's current volume.
class ControlDesktopVolumeSlider : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        DesktopAudioHandler *audioHandler = nullptr; // the target unless usePlayer
        platform::IMediaPlayer *player = nullptr;    // the target with usePlayer
        bool usePlayer = false;
        QColor activeColor;
        QColor inactiveColor;
        QColor backgroundColor;
        QColor thumbColor;
        // Shown in the slider's place while the slider is hidden; taken over.
        QWidget *hiddenChild = nullptr;
        bool isAlwaysShowVolume = false;
        bool isVertical = false;
    };

    enum class VolumeIcon {
        loud,
        quiet,
        muted
    };

    static constexpr int kFadeMs = 400;
    static constexpr int kIconSize = 35;
    static constexpr double kDefaultVolumeBeforeMute = DesktopAudioHandler::kDefaultVolumeBeforeMute;
    static constexpr int kVerticalLength = 150;

    explicit ControlDesktopVolumeSlider(Settings settings, QWidget *parent = nullptr);

    static VolumeIcon iconFor(double volume);
    static QString iconPath(VolumeIcon icon);

    bool isAlwaysShowVolume() const { return m_settings.isAlwaysShowVolume; }
    bool isHovering() const { return m_isHovering; }
    // The target player's volume, 0 without a target.
    double volume() const;
    VolumeIcon getIcon() const { return iconFor(volume()); }
    // How visible the slider is, from 0 to 1 (the hidden child the other way).
    double sliderOpacity() const { return m_fade.value(); }

    void muteUnmute();
    // The audio handler, once the player has made it.
    void setAudioHandler(DesktopAudioHandler *handler);
    void setColors(const QColor &active, const QColor &inactive, const QColor &background, const QColor &thumb);
    // Shows the target's volume again (it may have been changed elsewhere).
    void refresh();

    PlayerIconButton *iconButton() const { return m_icon; }
    VolumeTrackSlider *slider() const { return m_slider; }
    QWidget *hiddenChild() const { return m_settings.hiddenChild; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    platform::IMediaPlayer *targetPlayer() const;
    // Shows every change of the audio handler's volume as it happens.
    void followAudioHandler();
    void onSliderAction();
    void setHovering(bool hovering);
    void updateFade();
    void applyFade(double value);

    Settings m_settings;
    QPointer<DesktopAudioHandler> m_audioHandler;
    QPointer<platform::IMediaPlayer> m_player;
    QMetaObject::Connection m_volumeFollowed;
    bool m_isHovering = false;
    // Another player's volume before its mute (the audio handler keeps its own).
    double m_volumeBeforeMute = kDefaultVolumeBeforeMute;
    QWidget *m_stack = nullptr;
    VolumeTrackSlider *m_slider = nullptr;
    PlayerIconButton *m_icon = nullptr;
    QPointer<QGraphicsOpacityEffect> m_sliderEffect;
    QPointer<QGraphicsOpacityEffect> m_hiddenEffect;
    toolkit::RouteTransition m_fade;
    double m_fadeTarget = 0;
};
