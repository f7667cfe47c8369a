#include "app/managers/manager_station.h"

#include "app/utils/logger.h"
#include "platform/platform_services.h"

#include <exception>

namespace {

constexpr auto kTag = "StationManager";
const QString kUserChannelIndex = QStringLiteral("userChannelIndex");
const QString kUserStationIndex = QStringLiteral("userStationIndex");
const QString kAlarmChannel = QStringLiteral("alarmChannel");

bool inRange(qint64 index, int count)
{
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
    try {
        m_prefs = &platform::preferences();
    } catch (const std::exception &e) {
        Logger::critical(kTag, QStringLiteral("initialize called twice ") + QString::fromUtf8(e.what()));
    }

    m_currentChannelIndex = userChannelIndex();
    // Left by an alarm for this start only.
    if (m_prefs && m_prefs->getInt(kAlarmChannel)) {
        m_currentChannelIndex = storedIndex(kAlarmChannel, kChannelCount);
        m_prefs->remove(kAlarmChannel);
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

int StationManager::storedIndex(const QString &key, int count) const
{
    if (!m_prefs)
        return 0;
    const qint64 stored = m_prefs->getInt(key).value_or(0);
    if (!inRange(stored, count)) {
        Logger::warning(kTag, QStringLiteral("stored ") + key + QLatin1Char(' ') + QString::number(stored)
                                  + QStringLiteral(" is outside the table; using 0"));
        return 0;
    }
    return static_cast<int>(stored);
}

int StationManager::userChannelIndex() const
{
    return storedIndex(kUserChannelIndex, kChannelCount);
}

void StationManager::setUserChannelIndex(int index)
{
    if (m_prefs)
        m_prefs->setInt(kUserChannelIndex, index);
}

int StationManager::userStationIndex() const
{
    return storedIndex(kUserStationIndex, kRegionCount);
}

void StationManager::setUserStationIndex(int index)
{
    if (m_prefs)
        m_prefs->setInt(kUserStationIndex, index);
}
