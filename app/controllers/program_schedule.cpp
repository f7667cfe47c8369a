/*
 * Turns a day into the server's date text, asks ProgramService, and for a channel's day builds the
 * time table and marks the row on air. The marking uses the present time, whichever day was asked
 * for.
 */
#include "app/controllers/program_schedule.h"

#include "app/managers/channel_time_table.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "app/services/program_service.h"

#include <QLocale>

#include <chrono>

namespace {

// The time of day is dropped: 5 March 2024 at 23:30 gives "2024-03-05".
QString fetchDate(const QDateTime &day)
{
    return QLocale(QLocale::Korean, QLocale::SouthKorea).toString(day.date(), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QCoro::Task<ProgramSchedule::ChannelDay> ProgramSchedule::channelDay(int channel, QDateTime day, int station)
{
    auto fetching = ProgramService::programsOfDay(channel, fetchDate(day), station);
    const QList<ModelProgram> programs = co_await std::move(fetching);
    const ChannelTimeTable table(programs);
    ChannelDay answer;
    answer.timeInfos = table.timeInfos();
    answer.onAir = onAirRow(answer.timeInfos, std::chrono::duration_cast<ProgramTimeInfo::Duration>(AppManager::currentTime()));
    co_return answer;
}

std::optional<int> ProgramSchedule::onAirRow(const QList<ProgramTimeInfoRef> &timeInfos, ProgramTimeInfo::Duration time)
{
    std::optional<int> row;
    for (qsizetype i = 0; i < timeInfos.size(); ++i) {
        // No break here: when rows 3 and 4 both cover the time, 4 overwrites 3 and is returned.
        if (timeInfos.at(i)->isOnAir(time))
            row = int(i);
    }
    return row;
}

QCoro::Task<QList<ModelSong>> ProgramSchedule::songs(QDateTime day, int pid)
{
    auto loading = ProgramService::songs(fetchDate(day), pid, AuthManager::userNo());
    co_return co_await std::move(loading);
}
