#pragma once

#include "toolkit/animation_ticker.h"
#include "toolkit/change_notifier.h"

#include <QObject>
#include <QPointer>

class StationManager;

// The three channel tabs of simple mode: the chosen tab changes at once (indexChanged, once
// per change) and the pages' position follows it in 300 ms (positionChanged).
class SimpleModeTabController : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLength = 3;
    static constexpr int kAnimationMs = 300;

    explicit SimpleModeTabController(int initialIndex, QObject *parent = nullptr);

    int length() const { return kLength; }
    int index() const { return m_index; }
    double position() const { return m_position; }

    // An index outside the tabs, or the one already chosen, changes nothing.
    void animateTo(int index);

Q_SIGNALS:
    void indexChanged(int index);
    void positionChanged(double position);

private:
    int m_index;
    double m_position;
    toolkit::AnimationTicker::Handle m_frames;
};

// Keeps simple mode's channel tabs and the current channel of the station service in step:
// a tab chosen by the listener changes the channel, a channel changed elsewhere moves the
// tabs. Moving the tabs to the tab they show changes nothing, so neither side loops.
class PanelSimpleController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    PanelSimpleController(StationManager &stations, SimpleModeTabController &tabs, QObject *parent = nullptr);
    ~PanelSimpleController() override;

    int tabIndex() const;
    void setTabIndex(int index);

    void onIndexChangedByTab(int index);
    void onIndexChangedByStationManager();
    void dispose();

private:
    QPointer<StationManager> m_stations;
    QPointer<SimpleModeTabController> m_tabs;
};
