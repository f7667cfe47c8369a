/*
 * Links a pager and the station service through two signals. A page change goes to
 * onIndexChangedByTab, which sets the channel; a station notification comes back through
 * setTabIndex, which moves the pager. Both ways compare the index before they write, and that ends
 * the round trip.
 */
#include "app/controllers/controller_panel_simple.h"

#include "app/controllers/pager_controller.h"
#include "app/managers/manager_station.h"
#include "app/utils/logger.h"

namespace {

constexpr auto kTag = "PanelSimpleController";

} // namespace

PanelSimpleController::PanelSimpleController(StationManager &stations, PagerController &tabs, QObject *parent)
    : ChangeNotifier(parent)
    , m_stations(&stations)
    , m_tabs(&tabs)
{
    connect(&tabs, &PagerController::indexChanged, this, [this](int index) {
        Logger::debug(kTag, QStringLiteral("check simple controller_ tab : ") + QString::number(index));
        onIndexChangedByTab(index);
    });
    connect(&stations, &StationManager::changed, this, &PanelSimpleController::onIndexChangedByStationManager);
}

PanelSimpleController::~PanelSimpleController()
{
    dispose();
}

int PanelSimpleController::tabIndex() const
{
    // A pager that has gone reads as tab 0.
    return m_tabs ? m_tabs->index() : 0;
}

void PanelSimpleController::setTabIndex(int index)
{
    if (!m_tabs || m_tabs->index() == index)
        return;
    m_tabs->animateTo(index);
    // Told for moves made through this method; onIndexChangedByTab does not notify by itself.
    notifyListeners();
}

void PanelSimpleController::onIndexChangedByTab(int index)
{
    Logger::debug(kTag, QStringLiteral("onIndexChangedByTab %1 -> %2").arg(tabIndex()).arg(index));
    // The station service notifies every listener (the player among them) on each set, also
    // of the channel it already has: a tab that follows the channel sets nothing back.
    if (m_stations && m_stations->currentChannelIndex() != index)
        m_stations->setCurrentChannelIndex(index);
}

void PanelSimpleController::onIndexChangedByStationManager()
{
    if (!m_stations)
        return;
    const int channel = m_stations->currentChannelIndex();
    Logger::debug(kTag, QStringLiteral("onIndexChangedByStationManager %1 -> %2").arg(tabIndex()).arg(channel));
    setTabIndex(channel);
}

// Cuts the station side only. The pager's signal still arrives afterwards, but onIndexChangedByTab
// then finds m_stations null and sets nothing. A second call, such as the destructor's, skips the
// disconnect for the same reason.
void PanelSimpleController::dispose()
{
    if (m_stations)
        disconnect(m_stations, nullptr, this, nullptr);
    m_stations.clear();
}
