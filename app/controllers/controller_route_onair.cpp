/*
 * Keeps the on-air pages, the station manager's channel and the floating panel in step. A page
 * change sets the channel and then floats or docks the panel; a station change moves the pages,
 * which may bring the page handler round again. That handler's comparison with the current channel
 * stops the circle. The main screen is held by a pointer that dispose clears, so the handlers
 * check it before use.
 */
#include "app/controllers/controller_route_onair.h"

#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/controllers/onair_main_screen.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_station.h"
#include "app/utils/logger.h"

#include <algorithm>
#include <limits>

namespace {

constexpr auto kTag = "RouteOnairController";

} // namespace

RouteOnairController::RouteOnairController(StationManager &stations, PlayerProvider &player, IOnairMainScreen &mainScreen,
                                           FloatingBottomPanelController &floatingBottomPanel, QObject *parent)
    : toolkit::ChangeNotifier(parent)
    , m_stations(stations)
    , m_player(player)
    , m_mainScreen(&mainScreen)
    , m_floatingBottomPanel(floatingBottomPanel)
    , m_tabs(kPageCount, stations.currentChannelIndex())
{
    // The connection is kept so that dispose can end it before this object is destroyed.
    m_stationConnection = connect(&stations, &toolkit::ChangeNotifier::changed, this, &RouteOnairController::onIndexChangedByStationManager);
    mainScreen.setOnClickOnair([this] { onClickOnair(); });
    connect(&m_tabs, &PagerController::indexChanged, this, &RouteOnairController::onIndexChangedByTab);
}

RouteOnairController::~RouteOnairController()
{
    dispose();
}

void RouteOnairController::dispose()
{
    // A second call, such as the destructor's after an explicit one, finds the connection gone and
    // the pointer null, and does nothing.
    disconnect(m_stationConnection);
    if (m_mainScreen) {
        m_mainScreen->removeOnClickOnair();
        m_mainScreen = nullptr;
    }
}

void RouteOnairController::setTabIndex(int index)
{
    m_tabs.animateTo(index);
    notifyListeners();
}

void RouteOnairController::onIndexChangedByTab(int index)
{
    Logger::debug(kTag, QStringLiteral("controller_route_onair > onIndexChangedByTab %1 -> %2").arg(m_tabs.previousIndex()).arg(index));
    // With channel 1 current and the radio playing, arriving at page 1 sets nothing. While a
    // podcast plays, the same page sets channel 1 again, since an unchanged index alone would not
    // bring the radio back.
    if (isChannel(index) && (index != m_stations.currentChannelIndex() || m_player.mode() == PlayerMode::podcastPlayer))
        m_stations.setCurrentChannelIndex(index); // the root providers play that channel's live stream
    if (isChannel(index) && m_mainScreen && m_mainScreen->selectedPage() == IOnairMainScreen::kOnairTab) {
        m_floatingBottomPanel.toFloating();
        m_mainScreen->showPanels();
        return;
    }
    m_floatingBottomPanel.toDock();
    if (m_mainScreen)
        m_mainScreen->hidePanels();
}

void RouteOnairController::onIndexChangedByStationManager()
{
    const int channel = m_stations.currentChannelIndex();
    Logger::debug(kTag, QStringLiteral("controller_route_onair > onIndexChangedByStationManager %1 -> %2").arg(tabIndex()).arg(channel));
    // Every change, a region's too, brings the current channel's page back. The root
    // providers restart the player and the live data in every running state, so nothing
    // more is done here.
    setTabIndex(channel);
}

// While a podcast plays, a re-tap leads to the podcast page and leaves the chat panel as it is.
// Otherwise it returns from the podcast page to the current channel, if need be, and closes the
// chat panel.
void RouteOnairController::onClickOnair()
{
    if (m_player.mode() == PlayerMode::podcastPlayer) {
        m_tabs.animateTo(kPodcastPage);
        notifyListeners();
        return;
    }
    if (tabIndex() == kPodcastPage)
        setTabIndex(m_stations.currentChannelIndex());
    if (m_mainScreen)
        m_mainScreen->closeChatPanel();
}

bool RouteOnairController::panelFloatsHere() const
{
    return m_player.mode() == PlayerMode::radioStreaming && isInRadioIndex() && m_mainScreen
           && m_mainScreen->selectedPage() == IOnairMainScreen::kOnairTab;
}

void RouteOnairController::moveTabController(int index)
{
    m_tabs.animateTo(index);
}

QList<double> RouteOnairController::computeGradientCenterRatioList(double screenHeight, int bgGrad)
{
    const double h = screenHeight;
    const double reserve = FloatingBottomPanelController::kPanelReserveHeight;
    // The shading's depth is bgGrad percent of the height above the panel's reserve: 50 gives c =
    // 2, half of it. Zero gives an infinite divisor and so a depth of 0, and values over 100 count
    // as 100.
    const double c = bgGrad == 0 ? std::numeric_limits<double>::infinity() : std::max(1.0, 100.0 / bgGrad);
    // A height of 0 would divide by zero, and one below the reserve would turn negative; both end
    // as 0.
    const double d = h > 0 ? std::clamp(((h - reserve) / c) / h, 0.0, 1.0) : 0.0;
    const double last = h > 0 ? std::clamp((h - reserve + 56.0) / h, 0.0, 1.0) : 0.0;
    // With d = 0.4 the first four stops are 0.08, 0.2, 0.4 and 0.6.
    return {d * 0.2, d * 0.5, d, std::clamp(d * 1.5, 0.0, 1.0), last};
}

double RouteOnairController::getBottomPadding(double systemBottomPadding, double systemGestureInset)
{
    return std::max(systemBottomPadding, FloatingBottomPanelController::kPanelReserveHeight + 20.0 + systemGestureInset);
}
