#pragma once

#include "toolkit/change_notifier.h"

#include <QObject>
#include <QPointer>

class PagerController;
class StationManager;

// Keeps simple mode's channel tabs (the pager of its channel pictures, one page per channel)
// and the current channel of the station service in step: a tab chosen by the listener
// changes the channel, a channel changed elsewhere moves the tabs. Moving the tabs to the
// tab they show changes nothing, so neither side loops.
class PanelSimpleController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    PanelSimpleController(StationManager &stations, PagerController &tabs, QObject *parent = nullptr);
    ~PanelSimpleController() override;

    int tabIndex() const;
    void setTabIndex(int index);

    void onIndexChangedByTab(int index);
    void onIndexChangedByStationManager();
    void dispose();

private:
    QPointer<StationManager> m_stations;
    QPointer<PagerController> m_tabs;
};
