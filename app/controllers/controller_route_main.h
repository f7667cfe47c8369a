#pragma once

#include "app/models/model_intro_ad.h"
#include "app/navigation/route_main_controller_interface.h"
#include "platform/scheduler.h"
#include "toolkit/change_notifier.h"
#include "toolkit/route_transition.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class ControlSlideChatController;
class DialogPresenter;
class ControllerControlSlidePlayer;
class FloatingBottomPanelController;
class MyBlockedInfoProvider;
class PlayerProvider;
class ProgramInfoDataManager;
class SignInService;
class StationManager;
class TabController;

// The main screen's controller: the selected bottom tab (the one place where tabs are
// switched, with the login rule of "MY"), whether the floating live panel shows, and the
// intro, which runs 1,200 ms after the controller's first frame for 700 ms (ease in and out)
// and ends with introDone.
//
// Its notifications are deferred: they are sent once the events already pending have run,
// so several changes in one turn of the event loop lead to one notification. The intro's
// frames are told through introProgress, not through notifications.
class RouteMainController : public toolkit::ChangeNotifier, public IRouteMainController
{
    Q_OBJECT
public:
    static constexpr int kTabCount = 5;
    static constexpr int kEventTab = 0;
    static constexpr int kProgramListTab = 1;
    static constexpr int kOnairTab = 2;
    static constexpr int kMyTab = 3;
    static constexpr int kAllMenuTab = 4;
    static constexpr int kIntroDelayMs = 1200;
    static constexpr int kIntroMs = 700;

    static const QString kLoginQuestion; // "로그인이 필요합니다.\n로그인하시겠습니까?"

    // The controller calls the player's init at once (radioPlayerInit) and arms the intro
    // after its first frame. tabs is the bottom bar's tab controller (5 tabs, at 2).
    RouteMainController(TabController &tabs, ControlSlideChatController &slideChat, ControllerControlSlidePlayer &slidePlayer,
                        FloatingBottomPanelController &floatingBottomPanel, PlayerProvider &player, ProgramInfoDataManager &programs,
                        StationManager &stations, SignInService &signIn, DialogPresenter &dialogs, QObject *parent = nullptr);
    ~RouteMainController() override;

    TabController &tabController() const { return m_tabs; }

    // Switches the bottom tab. "MY" while signed out asks whether to log in instead (on the
    // root navigator above context) and changes nothing else; "확인" opens the login page,
    // "취소" and a tap on the barrier put the tab controller back where it was.
    void switchRoute(QWidget *context, int index) override;
    int selectedPage() const override;
    // Moves the tab controller at once and notifies.
    void setSelectedPage(int index);
    int getPreSelectedIndex() const;

    bool panelsVisible() const { return m_panelsVisible; }
    void showPanels();
    // Also closes the slide chat's panel.
    void hidePanels();

    // Run when the on-air tab is chosen again; set by the on-air screen while it lives.
    const std::function<void()> &onClickOnair() const { return m_onClickOnair; }
    void setOnClickOnair(std::function<void()> action) { m_onClickOnair = std::move(action); }
    void removeOnClickOnair() { m_onClickOnair = nullptr; }

    void radioPlayerInit();

    // The current station's schedules and live data fetched anew, even when the station did not
    // change.
    QCoro::Task<void> reloadStation() const;
    // The current station's live data (the programme on air and what goes with it).
    QCoro::Task<void> downloadLiveData() const;

    // The intro pictures shown again when the window comes back; empty when the call failed.
    QCoro::Task<QList<ModelIntroAd>> resumeImageAds() const;

    // The member's blocked authors, which the screens under the main screen share; made at the
    // first use.
    MyBlockedInfoProvider &blockedInfo();

    bool introDone() const { return m_introDone; }
    bool isIntroRunning() const { return m_intro.isRunning(); }
    // The intro's value under its curve: 0 before it starts, 1 at its end.
    double curvedAnimation() const;
    // Flutter's ease-in-out, cubic (0.42, 0.0, 0.58, 1.0).
    static double easeInOut(double t);

    // The deferred notification (see the class comment).
    void notify();

Q_SIGNALS:
    // Every frame of the intro, with curvedAnimation.
    void introProgress(double curved);

private:
    void startIntro();
    QCoro::Task<void> askLogin(QPointer<QWidget> context);
    void restorePreviousTab();

    TabController &m_tabs;
    ControlSlideChatController &m_slideChat;
    ControllerControlSlidePlayer &m_slidePlayer;
    FloatingBottomPanelController &m_floatingBottomPanel;
    PlayerProvider &m_player;
    ProgramInfoDataManager &m_programs;
    StationManager &m_stations;
    SignInService &m_signIn;
    DialogPresenter &m_dialogs;

    toolkit::RouteTransition m_intro;
    platform::ScheduledTimer m_introDelay;
    bool m_introDone = false;
    bool m_panelsVisible = true;
    std::function<void()> m_onClickOnair;
    std::unique_ptr<MyBlockedInfoProvider> m_blockedInfo;
};
