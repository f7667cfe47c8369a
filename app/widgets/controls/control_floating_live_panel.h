#pragma once

#include "toolkit/app_context.h"
#include "toolkit/route_transition.h"

#include <QWidget>

#include <array>
#include <memory>

class LivePanel;
class PanelFloatingLiveController;

// The floating live panel: the area the main screen gives it, with the column of the three
// live icons (visible radio, live poll, new notice, 3 apart) at top 110, from the screen
// width minus 150 to 50 from the area's right edge. On a lower page (360 x 640) the column
// moves up so that it ends above the floating bottom panel (whose tallest column, the chat
// over the player and the advertisement, stands at the area's bottom) and never lies over
// the chat. An icon whose data is absent slides out
// to the right by its own width in 300 ms and back when the data arrives. Only the icons in
// view take taps (the rest of the area lets them through); with none in view the panel is
// hidden.
class ControlFloatingLivePanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTop = 110;
    static constexpr int kLeftFromScreenRight = 150;
    static constexpr int kRight = 50;
    static constexpr int kGap = 3;
    static constexpr int kGapAboveBottomPanel = 8;
    static constexpr int kSlideMs = 300;
    static constexpr auto kVisibleRadioPicture = "assets/images/live_visibleradio.png";
    static constexpr auto kPollPicture = "assets/images/live_poll.png";
    static constexpr auto kNoticePicture = "assets/images/live_new.png";

    enum Icon {
        visibleRadio,
        poll,
        notice
    };

    // context: the run's services and the main screen's providers.
    explicit ControlFloatingLivePanel(const toolkit::AppContext &context, QWidget *parent = nullptr);
    ~ControlFloatingLivePanel() override;

    PanelFloatingLiveController &controller() const { return *m_controller; }
    LivePanel *icon(Icon which) const { return m_icons.at(which); }
    // 1: the icon is in view, 0: slid away.
    double iconValue(Icon which) const { return m_slides.at(which).value(); }
    // The top of the icon column in an area of that height.
    static int columnTop(int areaHeight);

    // The box around the icons in view, in the panel's coordinates; empty with none.
    QRect iconsArea() const { return m_iconsArea; }

Q_SIGNALS:
    // The icons in view moved, came or went.
    void iconsAreaChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();
    void place();

    std::unique_ptr<PanelFloatingLiveController> m_controller;
    std::array<LivePanel *, 3> m_icons{};
    std::array<toolkit::RouteTransition, 3> m_slides;
    QRect m_iconsArea;
};
