#pragma once

#include "app/models/model_sub_banner.h"
#include "toolkit/app_context.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>

class ControlBanner;
class ControlRadioPlayer;
class ControlSlidePlayer;
class FloatingBottomPanelController;
class PlayerProvider;
class ProgramInfoDataManager;
class RadioExpandControl;
class RoundedEdge;

// The block at the bottom of the main screen: from top to bottom the slot of the live chat
// (or, over it, the time-machine strip while the radio plays behind live), the player bar
// and the advertisement strip. Floating, it stands 10 in from the sides and the bottom with
// rounded corners; docked, it is flush and square with only the player bar. It draws its
// column at its own bottom, as high as the column is at each frame of the panel's
// animations; the space above the column is not part of it (input goes through).
//
// Every change of the player decides between the chat slot and the time-machine strip
// (FloatingBottomPanelController::checkTimeMachineMode).
class ControlFloatingBottomPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMargin = 10;
    static constexpr int kRadius = 20;
    static constexpr int kChatSlotHeight = 120;
    static constexpr int kPlayerHeight = 100;
    static constexpr int kAdverHeight = 60;
    static const QString kBuiltInBannerTitle; // "플레이어 하단 광고. 함께라면 할 수 있어요."
    static constexpr auto kBuiltInBannerPicture = "assets/images/ic_onair/ic_campaign.jpg";

    // Where the parts stand in a panel of the given size at the animations' current values.
    struct Geometry
    {
        QRect column;
        QRect chat;        // the visible part of the chat slot
        QRect timeMachine; // the visible part of the time-machine strip
        QRect player;
        QRect adver; // the visible part of the advertisement strip
        double radius = 0;
    };

    explicit ControlFloatingBottomPanel(const toolkit::AppContext &context, QWidget *parent = nullptr);

    static Geometry geometryFor(QSize size, const FloatingBottomPanelController &controller);
    // The channel's sub-banners, or the built-in banner when there are none.
    static QList<ModelSubBanner> bannersOf(const std::optional<QList<ModelSubBanner>> &termBanners);
    static ModelSubBanner builtInBanner();

    // The column's height now (the margin included).
    int columnHeight() const;

    QWidget *chatSlot() const { return m_chat; }
    // Where the floating live icons lie over the open slide chat, in the coordinates of the
    // widget the chat opens over (empty while none shows): its board keeps clear of them.
    void setLiveIconsOverChat(const QRect &icons);
    RadioExpandControl *timeMachineStrip() const { return m_timeMachine; }
    // The player bar in its full layout: the slide player's, or (where no slide player's
    // controller is provided) the bar sitting directly in the slot.
    ControlRadioPlayer *player() const { return m_player; }
    QWidget *playerSlot() const { return m_playerSlot; }
    // nullptr where no slide player's controller is provided.
    ControlSlidePlayer *slidePlayer() const { return m_slidePlayer; }
    ControlBanner *adverStrip() const { return m_adver; }

Q_SIGNALS:
    void columnHeightChanged(int height);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // A part that grows and shrinks anchored at its bottom edge.
    class Clip;

    void placeParts();
    void followBanners();

    FloatingBottomPanelController &m_controller;
    PlayerProvider &m_playerProvider;
    ProgramInfoDataManager *m_programs;
    Clip *m_chatClip = nullptr;
    Clip *m_timeMachineClip = nullptr;
    QWidget *m_chat = nullptr;
    RadioExpandControl *m_timeMachine = nullptr;
    ControlRadioPlayer *m_player = nullptr;
    QWidget *m_playerSlot = nullptr;
    ControlSlidePlayer *m_slidePlayer = nullptr;
    ControlBanner *m_adver = nullptr;
    QPointer<RoundedEdge> m_edge;
    QRect m_column;
    double m_radius = -1;
    int m_lastColumnHeight = -1;
};
