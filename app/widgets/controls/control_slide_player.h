#pragma once

#include "toolkit/app_context.h"

#include <QPointer>
#include <QWidget>

class ControllerControlSlidePlayer;
class ControlPodcastPlayer;
class ControlRadioPlayer;
class ControlSlidingUpPanel;
class FloatingBottomPanelController;
class RoundedEdge;
class SlidePlayerShadow;

// The player slot of the floating bottom panel. The sliding panel lies on the overlay host
// (by default the slot's top-level widget) with its bottom on the slot's bottom, just above
// the floating bottom panel, so that it can grow over the screen: collapsed (the slot's
// height) it shows the player bar; while a podcast episode plays the listener pulls it up to
// the host's height less the bottom bar's, where it shows the podcast player. The bar fades
// out over the first quarter of the way and the podcast player fades in over the second
// half; a layer faded out entirely takes no input.
//
// Docked, the panel casts a shadow; its top corners round as the podcast player shows.
class ControlSlidePlayer : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCollapsedHeight = 100;
    // The bottom navigation bar's height, kept free above the open panel.
    static constexpr int kOpenReserve = 56;
    static constexpr double kOpenRadius = 30.0;
    static constexpr int kFloatingRightInset = 20;

    // Reads ControllerControlSlidePlayer from context, and FloatingBottomPanelController when
    // there is one (without it the panel counts as floating).
    explicit ControlSlidePlayer(const toolkit::AppContext &context, QWidget *overlayHost = nullptr, QWidget *parent = nullptr);
    ~ControlSlidePlayer() override;

    // The open panel's height on a host of hostHeight whose slot ends at slotBottom (the
    // first row below it): never above the host's top.
    static int openHeight(int hostHeight, int slotBottom);

    ControllerControlSlidePlayer &controller() const { return *m_controller; }
    ControlSlidingUpPanel *panel() const;
    SlidePlayerShadow *shadow() const;
    // The player bar in its full layout.
    ControlRadioPlayer *playerBar() const;
    // nullptr until an episode is given.
    ControlPodcastPlayer *podcastPlayer() const;
    // The bar's right inset now (20 floating to 0 docked).
    int rightInset() const;
    bool hasShadow() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *host() const;
    void ensurePanel();
    void placePanel();
    // Brings the layers in line with the controller and the dock.
    void follow();
    void placeContent();
    void clipCorners();
    double dockValue() const;

    toolkit::AppContext m_context;
    QPointer<ControllerControlSlidePlayer> m_controller;
    FloatingBottomPanelController *m_dock;
    QPointer<QWidget> m_overlayHost;
    QPointer<ControlSlidingUpPanel> m_panel;
    QPointer<RoundedEdge> m_edge;
    QPointer<SlidePlayerShadow> m_shadow;
    // The layers go with the panel, also when its host deletes it first.
    QPointer<QWidget> m_content;
    QPointer<ControlRadioPlayer> m_bar;
    QPointer<ControlPodcastPlayer> m_podcast;
    QList<QPointer<QWidget>> m_watched;
    QRect m_maskKey;
};
