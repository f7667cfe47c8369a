#pragma once

#include "app/controllers/pager_controller.h"
#include "app/navigation/route_onair_controller_interface.h"
#include "toolkit/change_notifier.h"

#include <QList>
#include <QPointer>

class FloatingBottomPanelController;
class IOnairMainScreen;
class PlayerProvider;
class StationManager;

// The on-air screen's controller: its four pages (the three channels, then the podcast
// page) and the current channel of the station manager kept in step both ways without
// echo, the floating bottom panel floated on a channel page of the on-air tab and docked
// elsewhere, and the answer to a second tap on the on-air tab.
class RouteOnairController : public toolkit::ChangeNotifier, public IRouteOnairController
{
    Q_OBJECT
public:
    static constexpr int kPageCount = 4;
    static constexpr int kChannelCount = 3;
    // The extra step of the wheel on the on-air screen's lists.
    static constexpr int kFasterScrollStep = 100;
    // The app bar's height (the on-air tab labels; no top inset on the desktop).
    static constexpr double kAppBarHeight = 56.0;

    // Starts on the page of the current channel, follows the station manager and the pages,
    // and installs its answer to the on-air tab's re-tap on the main screen.
    RouteOnairController(StationManager &stations, PlayerProvider &player, IOnairMainScreen &mainScreen,
                         FloatingBottomPanelController &floatingBottomPanel, QObject *parent = nullptr);
    ~RouteOnairController() override;

    PagerController &tabController() { return m_tabs; }
    int tabIndex() const { return m_tabs.index(); }
    // Moves the pages to index (300 ms) and notifies.
    void setTabIndex(int index);
    bool isInRadioIndex() const { return isChannel(tabIndex()); }

    // A page was chosen: a channel page sets that channel (again, while a podcast plays) and
    // floats the panel when the on-air tab shows; the podcast page, or any page while
    // another tab shows, docks it.
    void onIndexChangedByTab(int index);
    // The station manager told of a change: the pages move to the current channel's page.
    void onIndexChangedByStationManager();
    // The on-air tab chosen again.
    void onClickOnair();
    // An in-app link moves the pages (to the podcast page for replays).
    void moveTabController(int index) override;

    // The five stops of a channel page's shading for a screen height and the programme's
    // "BgGrad".
    static QList<double> computeGradientCenterRatioList(double screenHeight, int bgGrad);
    double getAppBarSize() const { return kAppBarHeight; }
    // The space under the programme title: the larger of the system's bottom padding and the
    // panel's reserved height + 20 + the system's bottom gesture inset.
    static double getBottomPadding(double systemBottomPadding, double systemGestureInset);

    // Whether the floating bottom panel floats where the listener is: the radio plays, a
    // channel page shows and the main screen is on the on-air tab.
    bool panelFloatsHere() const;

    // Stops following the station manager and takes the re-tap answer back; done once.
    void dispose();

    static bool isChannel(int index) { return index >= 0 && index < kChannelCount; }

private:
    StationManager &m_stations;
    PlayerProvider &m_player;
    IOnairMainScreen *m_mainScreen;
    FloatingBottomPanelController &m_floatingBottomPanel;
    PagerController m_tabs;
    QMetaObject::Connection m_stationConnection;
};
