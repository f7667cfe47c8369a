/*
 * Drives the main page: the selected tab, the visibility of the panels, the intro animation and
 * the login question in front of "MY". A tab choice enters through switchRoute(), which either
 * starts askLogin() and stops, or arranges the panels, returns to the first navigator and then
 * stores the index in TabController. Changes made here are announced through notify(), after the
 * frame. Player start and login run unawaited, so code that follows them can't count on their
 * being finished.
 */
#include "app/controllers/controller_route_main.h"

#include "app/controllers/controller_control_slide_chat.h"
#include "app/controllers/controller_control_slide_player.h"
#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/controllers/tab_controller.h"
#include "app/managers/manager_my_blocked_info.h"
#include "app/managers/manager_navigator.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_station.h"
#include "app/managers/sign_in_service.h"
#include "app/navigation/dialog_presenter.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/services/adver_service.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QEasingCurve>

namespace {
constexpr auto kTag = "RouteMainController";
}

const QString RouteMainController::kLoginQuestion = QStringLiteral("로그인이 필요합니다.\n로그인하시겠습니까?");

RouteMainController::RouteMainController(TabController &tabs, ControlSlideChatController &slideChat,
                                         ControllerControlSlidePlayer &slidePlayer, FloatingBottomPanelController &floatingBottomPanel,
                                         PlayerProvider &player, ProgramInfoDataManager &programs, StationManager &stations,
                                         SignInService &signIn, DialogPresenter &dialogs, QObject *parent)
    : ChangeNotifier(parent)
    , m_tabs(tabs)
    , m_slideChat(slideChat)
    , m_slidePlayer(slidePlayer)
    , m_floatingBottomPanel(floatingBottomPanel)
    , m_player(player)
    , m_programs(programs)
    , m_stations(stations)
    , m_signIn(signIn)
    , m_dialogs(dialogs)
{
    radioPlayerInit();
    // Queued so that the intro's delay starts counting once the event loop runs, not during
    // construction. With this as context, the call is dropped if the controller is destroyed
    // first.
    QMetaObject::invokeMethod(
        this, [this] { m_introDelay = platform::scheduler().singleShot(
                           kIntroDelayMs, [this] { startIntro(); }, this); },
        Qt::QueuedConnection);
}

RouteMainController::~RouteMainController() = default;

MyBlockedInfoProvider &RouteMainController::blockedInfo()
{
    // Made on first use; later calls return the same object.
    if (!m_blockedInfo)
        m_blockedInfo = std::make_unique<MyBlockedInfoProvider>();
    return *m_blockedInfo;
}

double RouteMainController::easeInOut(double t)
{
    // Built once and shared by all calls. The segment runs from (0, 0) to (1, 1) and its control
    // points mirror each other, so 0.5 maps to 0.5, with a slow start and a slow end.
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return c;
    }();
    return curve.valueForProgress(t);
}

double RouteMainController::curvedAnimation() const
{
    return easeInOut(m_intro.value());
}

void RouteMainController::startIntro()
{
    // The animation itself runs on plain progress; easing is applied as each value is sent, just
    // as curvedAnimation() applies it when read, so both give the same figure for the same moment.
    m_intro.run(
        1.0, kIntroMs, [this](double value) { Q_EMIT introProgress(easeInOut(value)); },
        [this] {
            m_introDone = true;
            notify();
        });
}

void RouteMainController::notify()
{
    notifyListenersAfterFrame();
}

int RouteMainController::selectedPage() const
{
    return m_tabs.index();
}

void RouteMainController::setSelectedPage(int index)
{
    m_tabs.setIndex(index);
    notify();
}

int RouteMainController::getPreSelectedIndex() const
{
    return m_tabs.previousIndex();
}

void RouteMainController::showPanels()
{
    m_panelsVisible = true;
    notify();
}

void RouteMainController::hidePanels()
{
    m_panelsVisible = false;
    // Hiding also closes the slide chat; showPanels() does not open it again.
    m_slideChat.panelClose();
    notify();
}

QCoro::Task<void> RouteMainController::reloadStation() const
{
    // Hands on the manager's task. The channel and station are read at the call, so a station
    // chosen later does not alter a reload already under way.
    return m_programs.onStationChanged(m_stations.currentChannelIndex(), m_stations.currentStationIndex(), true);
}

QCoro::Task<void> RouteMainController::downloadLiveData() const
{
    return m_programs.downloadLiveData(m_stations.currentChannelIndex(), m_stations.currentStationIndex());
}

QCoro::Task<QList<ModelIntroAd>> RouteMainController::resumeImageAds() const
{
    auto request = AdverService::introImages();
    co_return co_await std::move(request);
}

void RouteMainController::radioPlayerInit()
{
    toolkit::fireAndForget(m_player.init(), QString::fromLatin1(kTag));
}

void RouteMainController::switchRoute(QWidget *context, int index)
{
    // Tested before anything else: a signed-out listener gets the question while the panels, the
    // navigators and the player panel stay as they are.
    if (index == kMyTab && m_signIn.isSignOut()) {
        toolkit::fireAndForget(askLogin(context), QString::fromLatin1(kTag));
        return;
    }
    if (index == kOnairTab) {
        if (m_onClickOnair)
            m_onClickOnair();
        Logger::debug(kTag, QStringLiteral("check showpanels"));
        // In any other player mode the on-air tab leaves the panels as they were, shown or hidden.
        if (m_player.mode() == PlayerMode::radioStreaming) {
            m_floatingBottomPanel.toFloating();
            showPanels();
        }
    } else {
        Logger::debug(kTag, QStringLiteral("check hidepanels"));
        m_floatingBottomPanel.toDock();
        hidePanels();
    }
    Logger::debug(kTag, QStringLiteral("check route main _switchRoute ") + QString::number(index));
    m_slidePlayer.closePanel();
    // Without a context, or with no manager found for it, the pages stay where they are and the
    // tab still changes.
    if (NavigatorManager *navigators = context ? NavigatorManager::of(context) : nullptr)
        navigators->returnToFirstNavigator();
    setSelectedPage(index);
}

void RouteMainController::restorePreviousTab()
{
    m_tabs.setIndex(m_tabs.previousIndex());
}

QCoro::Task<void> RouteMainController::askLogin(QPointer<QWidget> context)
{
    QPointer<RouteMainController> self(this);
    // Looked up before the first wait, while the context is still at hand. The guarded pointer
    // turns null if the root is destroyed while the question is open.
    QPointer<QWidget> root = RoziziNavigator::getRootNavigatorContext(context, true);
    DialogPresenter::Look look;
    look.barrierDismissible = true;
    auto question = m_dialogs.ask(root, QStringLiteral("확인"), QStringLiteral("취소"), kLoginQuestion, look);
    const std::optional<int> answer = co_await std::move(question);
    if (!self)
        co_return;
    // The bottom bar moved to "MY" before it asked. Whatever the answer (the barrier too: a
    // tab left on "MY" would make the on-air page act as if it were hidden), it goes back;
    // after a login the listener chooses "MY" again.
    restorePreviousTab();
    // 0 is the first button, "확인"; a cancel or an answer without a value ends here.
    if (answer != 0)
        co_return;

    auto *navigator = qobject_cast<toolkit::Navigator *>(root.data());
    // Also covers a root destroyed meanwhile, since the cast of a null pointer gives null.
    if (!navigator)
        co_return;
    // The page builder captures the service rather than this, so it does not depend on the
    // controller when the route calls it.
    SignInService *signIn = &m_signIn;
    auto login = navigator->push(new toolkit::PageRoute([signIn] { return signIn->loginPage(); }));
    const QVariant record = co_await std::move(login);
    if (!self)
        co_return;
    // Leaving the login page without a "SUC" record changes nothing. The sign-in runs on
    // unawaited, so askLogin() can complete before it does.
    if (m_signIn.resultOf(record) == QLatin1String("SUC"))
        toolkit::fireAndForget(m_signIn.signIn(record), QString::fromLatin1(kTag));
}
