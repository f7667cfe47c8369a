#pragma once

#include "app/navigation/main_screen_frame.h"
#include "app/widgets/app_lifecycle_detect_widget.h"
#include "app/widgets/panels/panel_main_intro_title.h"
#include "platform/scheduler.h"
#include "toolkit/app_context.h"
#include "toolkit/route_transition.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AlarmManager;
class ControlEmojiContainer;
class ControlEmojiContainerMessenger;
class ControlFloatingBottomPanelPadding;
class ControlFloatingLivePanel;
class ControlSlideChatController;
class ControllerControlSlidePlayer;
class FloatingBottomPanelController;
class MainScreenForOnair;
class MyBlockedInfoProvider;
class RoziziNavigatorState;
class RouteMainController;
class RouteOnairController;
class SignInService;
class TabController;

namespace platform {
class IWindowManager;
}

// "/main": the main screen for the rest of the run. Back to front: the five bottom tabs'
// pages in one nested navigator (only the selected tab's page exists; "/home" opens the
// programme home), the floating bottom panel's and the floating live panel's areas (the live
// icons step aside to the right while a page is pushed, and stay over the open slide chat,
// whose lines wrap before them), the
// bottom navigation bar, during the intro the title card over a layer that swallows every
// pointer event, the first-use guide, and in simple mode the simple-mode panel.
//
// As it starts it sets the player up (the network watch's stop action being the player's
// stop check), switches the programme data to the current station, reports the screen
// (pause 2, screen 1), restores the stored window opacity after 300 ms, and after its first
// frame starts the heartbeat and takes the channel's colour. It follows the application's
// lifecycle and the window being minimised and restored (running state, live data, screen
// reports, image advertisements on a resume while the radio is stopped), answers the back
// action without ever popping, and hands its controller to the in-app links on every build.
class RouteMain : public QWidget, public MainScreenFrame
{
    Q_OBJECT
public:
    static constexpr int kLivePanelTop = 50;
    static constexpr int kWindowOpacityDelayMs = 300;
    static constexpr int kPanelSlideMs = 300;     // the floating bottom panel in and out
    static constexpr int kLivePanelSlideMs = 500; // the floating live panel in and out
    static const QString kGuideLink;              // "goto:?screen=cstips"

    // What simple mode puts on top of the content; the simple-mode screen installs it
    // (nullptr: nothing is put on top).
    using SimpleModePanelBuilder = std::function<QWidget *(const toolkit::AppContext &context)>;
    static void setSimpleModePanelBuilder(SimpleModePanelBuilder builder);

    // The context provides the run's services, the sign-in service for the login question
    // among them.
    explicit RouteMain(const toolkit::AppContext &context, QWidget *parent = nullptr);
    ~RouteMain() override;

    // The screen's providers, each made when it is first read.
    ControlEmojiContainerMessenger &emojiMessenger();
    FloatingBottomPanelController &floatingBottomPanelController();
    ControlSlideChatController &controlSlideChatController();
    ControllerControlSlidePlayer &controllerControlSlidePlayer();
    RouteMainController &routeMainController();
    RouteOnairController &routeOnairController();
    MyBlockedInfoProvider &myBlockedInfoProvider();
    AlarmManager &alarmManager();
    // The run's services and the providers above, for the pages of the tabs.
    const toolkit::AppContext &pageContext() const { return m_pageContext; }

    bool guideHidden() const { return m_guideHidden; }
    bool imageAdShowing() const { return m_imageAdShowing; }

    RoziziNavigatorState *navigator() const { return m_navigator; }
    // The page of the selected tab.
    QWidget *tabPage() const;
    QWidget *bottomNavigationBar() const { return m_bottomBar; }
    // The floating bottom panel (ControlFloatingBottomPanel).
    QWidget *floatingBottomPanelArea() const { return m_bottomPanelArea; }
    QWidget *floatingLivePanelArea() const;
    // nullptr once the intro is done.
    PanelMainIntroTitle *introTitle() const { return m_introTitle.data(); }
    QWidget *inputBarrier() const { return m_inputBarrier.data(); }
    // nullptr while the guide is hidden.
    QWidget *guide() const { return m_guide.data(); }
    QWidget *simpleModePanel() const { return m_simpleModePanel.data(); }

    // The back action (a pop request on the root navigator): closes the slide player's
    // panel, or pops a nested navigator, or hides the guide on the on-air tab, or goes back
    // to the on-air tab. The screen itself is never popped.
    void backAction();
    // The accessibility shortcuts' test, asked at every key press: false while a second
    // navigator is attached; the first key press hides the guide for good; true only on the
    // on-air tab with the shortcut setting on.
    bool shortcutsApply();
    void onLifecycleStateChanged(AppLifecycleState state);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildContent();
    void placeLayers();
    void tellPagesOfLiveIcons();
    void afterFirstFrame();
    void onControllerChanged();
    void slideLivePanel();
    void onFloatingPanelChanged();
    void onSettingsChanged();
    void updateSimpleMode();
    void showGuide();
    void hideGuide(bool forGood);
    void endIntro();
    void setScreenAction(int pause, int screen);
    int pauseValue() const;
    void onWindowBlur();
    void onWindowFocus();
    QCoro::Task<void> applyStoredWindowOpacity();
    QCoro::Task<void> onResumed();
    QCoro::Task<void> onRestoredFromMinimized();
    QCoro::Task<void> showResumeImageAds();

    toolkit::AppContext m_context;
    toolkit::AppContext m_pageContext;
    SignInService *m_signIn = nullptr;

    // The emoji picker's host around the screen's content; it owns the picker's messenger.
    QPointer<ControlEmojiContainer> m_emojiHost;
    std::unique_ptr<FloatingBottomPanelController> m_floatingBottomPanel;
    std::unique_ptr<ControlSlideChatController> m_slideChat;
    std::unique_ptr<ControllerControlSlidePlayer> m_slidePlayer;
    std::unique_ptr<TabController> m_tabs;
    std::unique_ptr<RouteMainController> m_controller;
    // After the main screen's controller: the on-air controller takes its re-tap action back
    // from it as it goes.
    std::unique_ptr<MainScreenForOnair> m_onairMainScreen;
    std::unique_ptr<RouteOnairController> m_onairController;
    std::unique_ptr<AlarmManager> m_alarmManager;

    QWidget *m_root = nullptr;    // everything the screen shows
    QWidget *m_content = nullptr; // the layers
    RoziziNavigatorState *m_navigator = nullptr;
    const QObject *m_watchedPages = nullptr; // the nested navigator's widget this screen filters
    ControlFloatingBottomPanelPadding *m_navigatorPadding = nullptr;
    QWidget *m_bottomPanelArea = nullptr;
    ControlFloatingLivePanel *m_livePanelArea = nullptr;
    QWidget *m_bottomBar = nullptr;
    QPointer<PanelMainIntroTitle> m_introTitle;
    QPointer<QWidget> m_inputBarrier;
    QPointer<QWidget> m_guide;
    QPointer<QWidget> m_simpleModePanel;

    bool m_guideHidden = false;
    // The programme whose home's pictures were last decoded ahead.
    int m_preparedHomePid = -1;
    bool m_imageAdShowing = false;
    double m_intro = 0.0;                      // the intro's curved value
    toolkit::RouteTransition m_panelSlide;     // 1: the floating bottom panel slid away
    toolkit::RouteTransition m_livePanelSlide; // 1: the floating live panel slid away
    platform::ScheduledTimer m_opacityTimer;
    QPointer<platform::IWindowManager> m_windowManager;
    QPointer<QWidget> m_tabHost;
};
