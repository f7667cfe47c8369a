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
    if (channel >= 0 && channel < m_onairProgramTimeInfos.size() && m_onairProgramTimeInfos.at(channel))
        return m_onairProgramTimeInfos.at(channel)->program;
    return onairProgram();
}

void OnairProgramProvider::checkUpdate(int channel, QList<ProgramTimeInfoRef> infos)
{
    m_currentChannelIndex = channel;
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
    const std::chrono::milliseconds heard = player.widgetTimeIn24H();
    const int channel = stations.currentChannelIndex();
    checkUpdate(channel, ChannelTimeTableExt::getOnairProgramTimeInfos(programs.channelTimeTables(), heard, channel));
    if (player.secTimedMachine() >= PlayerProvider::kTimeShiftFromMs && player.isPlaying()) {
        // Back to live where the programme being heard ends.
        const auto untilEnd = std::chrono::duration_cast<std::chrono::milliseconds>(onairProgramTimeInfo()->end) - heard;
        player.setToLiveTask(std::max(untilEnd, std::chrono::milliseconds(0)));
    }
}
