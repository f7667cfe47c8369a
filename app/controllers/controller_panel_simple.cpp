#include "app/controllers/controller_panel_simple.h"

#include "app/managers/manager_station.h"
#include "app/utils/logger.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr auto kTag = "PanelSimpleController";

} // namespace

SimpleModeTabController::SimpleModeTabController(int initialIndex, QObject *parent)
    : QObject(parent)
    , m_index(std::clamp(initialIndex, 0, kLength - 1))
    , m_position(m_index)
{
}

void SimpleModeTabController::animateTo(int index)
{
    if (index < 0 || index >= kLength || index == m_index)
        return;
    m_index = index;
    const double from = m_position;
    const double to = index;
    const qint64 start = toolkit::animationTicker().nowMs();
    QPointer<SimpleModeTabController> self(this);
    m_frames = toolkit::animationTicker().everyFrame([self, from, to, start] {
        if (!self)
            return;
        const double t = std::min(1.0, double(toolkit::animationTicker().nowMs() - start) / kAnimationMs);
        const double eased = 1.0 - std::pow(1.0 - t, 3.0);
        self->m_position = from + (to - from) * eased;
        Q_EMIT self->positionChanged(self->m_position);
        if (t >= 1.0)
            QMetaObject::invokeMethod(self.data(), [self, to] {
                if (self && self->m_position == to)
                    self->m_frames.stop();
            }, Qt::QueuedConnection);
    });
    Q_EMIT indexChanged(index);
}

PanelSimpleController::PanelSimpleController(StationManager &stations, SimpleModeTabController &tabs, QObject *parent)
    : ChangeNotifier(parent)
    , m_stations(&stations)
    , m_tabs(&tabs)
{
    connect(&tabs, &SimpleModeTabController::indexChanged, this, [this](int index) {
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
    return m_tabs ? m_tabs->index() : 0;
}

void PanelSimpleController::setTabIndex(int index)
{
    if (!m_tabs || m_tabs->index() == index)
        return;
    m_tabs->animateTo(index);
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

void PanelSimpleController::dispose()
{
    if (m_stations)
        disconnect(m_stations, nullptr, this, nullptr);
    m_stations.clear();
}
