#pragma once

#include "app/managers/manager_player_provider.h"
#include "app/widgets/dialogs/bottom_sheet.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

class ControlDesktopVolumeSlider;
class ControlRadioPlayer;
class QLabel;

// What the player played before a recording took it over, to be given back afterwards.
struct PlayerSource
{
    QString url; // "" when the player had no source
    PlayerMode mode = PlayerMode::radioStreaming;
    PlayingContentInfo info;
    int positionSeconds = 0;
    PlayerProvider::OnEnd onEnd;

    static PlayerSource of(const PlayerProvider &player);
    // Sets the source again: a time-shifted radio comes back live, an episode at the second
    // it was left, with its end callback.
    QCoro::Task<void> restore(PlayerProvider &player) const;
};

// The recording's sheet: its title above the player bar in its transport layout and the
// volume slider. It plays the recording (relativePath) while it is open and closes itself as
// soon as the player plays anything else.
class ControlInstantPlayer : public BottomSheet
{
    Q_OBJECT
public:
    static constexpr double kHeightShare = 0.4;
    static constexpr int kBottomSpace = 56;
    static constexpr int kBarHeight = 150;
    static constexpr int kVolumeHeight = 30;

    ControlInstantPlayer(const toolkit::AppContext &context, PlayingContentInfo info, QString relativePath, QWidget *parent = nullptr);

    QLabel *title() const { return m_title; }
    ControlRadioPlayer *playerBar() const { return m_bar; }
    ControlDesktopVolumeSlider *volume() const { return m_volume; }

Q_SIGNALS:
    // Another source took the player over.
    void sourceReplaced();

private:
    void onPlayerChanged();

    PlayerProvider &m_player;
    QString m_relativePath;
    bool m_recordingPlayed = false;
    QLabel *m_title;
    ControlRadioPlayer *m_bar;
    ControlDesktopVolumeSlider *m_volume;
};

// Plays the recording at relativePath in a sheet on the root navigator. When the listener
// closes the sheet the player gets back what it played before; when another source took the
// player over, the sheet closes and that source keeps playing. Completes after that.
QCoro::Task<void> showInstantRecordPlayer(QPointer<QWidget> context, toolkit::AppContext services, PlayingContentInfo info,
                                          QString relativePath);
