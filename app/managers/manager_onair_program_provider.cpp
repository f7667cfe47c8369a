/*
 * Works out which programme slot is on air on each channel and tells listeners when those slots
 * change. update() reads the player, the station and the schedules, hands a fresh set of slots to
 * checkUpdate(), then uses what was just stored to time the player's return to live. Readers take
 * the current channel's slot by index, with a default slot for an index that fits no channel.
 */
#include "app/managers/manager_onair_program_provider.h"

#include "app/managers/manager_app.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_station.h"
#include "app/utils/logger.h"

#include <algorithm>

namespace {
const QString kTag = QStringLiteral("OnairProgramProvider");
}

OnairProgramProvider::OnairProgramProvider(const QList<ChannelTimeTable> &tables, QObject *parent)
    : toolkit::ChangeNotifier(parent)
    , m_onairProgramTimeInfos(ChannelTimeTableExt::getOnairProgramTimeInfos(tables, AppManager::currentTime()))
{
}

const ProgramTimeInfoRef &OnairProgramProvider::onairProgramTimeInfo() const
{
    if (m_currentChannelIndex < 0 || m_currentChannelIndex >= m_onairProgramTimeInfos.size())
        return defaultProgramTimeInfo();
    return m_onairProgramTimeInfos.at(m_currentChannelIndex);
}

const ModelProgram &OnairProgramProvider::onairProgramOn(int channel) const
{
    // An index out of range and an empty slot both lead to the current channel's programme.
    if (channel >= 0 && channel < m_onairProgramTimeInfos.size() && m_onairProgramTimeInfos.at(channel))
        return m_onairProgramTimeInfos.at(channel)->program;
    return onairProgram();
}

ChannelTimeTable::Span OnairProgramProvider::onairProgramSpan(qint64 heardMs) const
{
    return ChannelTimeTable::programSpan(*onairProgramTimeInfo(), heardMs, m_currentDaySlots);
}

void OnairProgramProvider::checkUpdate(int channel, QList<ProgramTimeInfoRef> infos, QList<ProgramTimeInfoRef> daySlots)
{
    // Stored before the comparison, so the index and the day's slots are current even when nobody
    // is notified.
    m_currentChannelIndex = channel;
    m_currentDaySlots = std::move(daySlots);
    // Slots compare by identity: a rebuilt schedule counts as a change even with the same
    // programmes.
    if (infos == m_onairProgramTimeInfos)
        return;
    m_onairProgramTimeInfos = std::move(infos);
    Logger::debug(kTag, QStringLiteral("update listequals"));
    notifyListeners();
}

void OnairProgramProvider::update(PlayerProvider &player, const StationManager &stations, const ProgramInfoDataManager &programs)
{
    if (player.mode() != PlayerMode::radioStreaming)
        return;
    const QList<ChannelTimeTable> &tables = programs.channelTimeTables();
    const int channel = stations.currentChannelIndex();
    QList<ProgramTimeInfoRef> daySlots;
    if (channel >= 0 && channel < tables.size())
        daySlots = tables.at(channel).timeInfos();
    // Must come before the span below, which reads the index and slots stored here.
    checkUpdate(channel, ChannelTimeTableExt::getOnairProgramTimeInfos(tables, player.widgetTimeIn24H(), channel), std::move(daySlots));
    if (player.secTimedMachine() >= PlayerProvider::kTimeShiftFromMs && player.isPlaying()) {
        // Back to live where the programme being heard really ends, on the next day for one
        // that runs on across midnight.
        const qint64 untilEnd = onairProgramSpan(player.positionTime()).end - player.positionTime();
        // The moment heard moves as fast as the clock, so the distance to the end is the wait:
        // heard 10:59:30, end 11:00:00, wait 30 s.
        player.setToLiveTask(std::chrono::milliseconds(std::max<qint64>(untilEnd, 0)));
    }
}
