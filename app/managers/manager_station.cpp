/*
 * Keeps the current channel and region as two indices into a station table and, apart from them,
 * the choices stored for the next start. The setters force an index into range before storing it,
 * because the info getters use both fields directly as table positions. Stored values get the same
 * range check when read. initialize() must run before the stored choices have any effect.
 */
#include "app/managers/manager_station.h"

#include "app/managers/setting_register.h"
#include "app/utils/logger.h"

namespace {

constexpr auto kTag = "StationManager";

bool inRange(qint64 index, int count)
{
    // Compared as qint64, so a stored value too large for int is rejected before storedIndex
    // narrows it.
    return index >= 0 && index < count;
}

} // namespace

StationManager::StationManager(QObject *parent)
    : ChangeNotifier(parent)
{
}

QCoro::Task<void> StationManager::initialize()
{
    Logger::info(kTag, QStringLiteral("StationManager initialize"));
    // Set before the reads below, since storedIndex answers 0 while it is false.
    m_loaded = true;

    m_currentChannelIndex = userChannelIndex();
    // Left by an alarm for this start only.
    if (SettingRegister::alarmChannel.stored()) {
        // With start channel 0 and alarm channel 2, this run starts on 2 while userChannelIndex()
        // still gives 0.
        m_currentChannelIndex = storedIndex(SettingRegister::alarmChannel, kChannelCount);
        SettingRegister::alarmChannel.remove();
    }
    m_currentStationIndex = userStationIndex();
    Logger::debug(kTag, QStringLiteral("restore station info: ") + QString::number(m_currentChannelIndex)
                            + QStringLiteral(", ") + QString::number(m_currentStationIndex));
    co_return;
}

void StationManager::setIndex(int &field, int index, int count, const char *name)
{
    if (inRange(index, count)) {
        field = index;
    } else {
        Logger::critical(kTag, QStringLiteral("does not exist ") + QLatin1String(name) + QLatin1Char(' ') + QString::number(index));
        // A channel index of 3 ends up here as 0, and listeners are still told.
        field = 0;
    }
    notifyListeners();
}

void StationManager::setCurrentChannelIndex(int index)
{
    setIndex(m_currentChannelIndex, index, kChannelCount, "channelIndex");
}

void StationManager::setCurrentStationIndex(int index)
{
    setIndex(m_currentStationIndex, index, kRegionCount, "regionIndex");
}

const ChannelInfo &StationManager::currentChannelInfo() const
{
    return STATION_INFOS().at(m_currentChannelIndex);
}

const StationInfo &StationManager::currentStationInfo() const
{
    return currentChannelInfo().stationInfoDetails.at(m_currentStationIndex);
}

int StationManager::storedIndex(const Setting<qint64> &setting, int count) const
{
    if (!m_loaded)
        return 0;
    const qint64 stored = setting.value();
    if (!inRange(stored, count)) {
        Logger::warning(kTag, QStringLiteral("stored ") + setting.key() + QLatin1Char(' ') + QString::number(stored)
                                  + QStringLiteral(" is outside the table; using 0"));
        // The setting itself is left as it is, so the warning comes back at each read until a
        // valid choice is stored.
        return 0;
    }
    return static_cast<int>(stored);
}

int StationManager::userChannelIndex() const
{
    return storedIndex(SettingRegister::startChannel, kChannelCount);
}

void StationManager::setUserChannelIndex(int index)
{
    if (m_loaded)
        SettingRegister::startChannel.set(index);
}

int StationManager::userStationIndex() const
{
    return storedIndex(SettingRegister::region, kRegionCount);
}

void StationManager::setUserStationIndex(int index)
{
    if (m_loaded)
        SettingRegister::region.set(index);
}
