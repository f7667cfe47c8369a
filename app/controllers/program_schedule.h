#pragma once

#include "app/managers/program_time_info.h"
#include "app/models/model_song.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>

#include <optional>

// What the programme schedule and its search ask of the server: one channel's programmes of a
// day, and the songs a programme played on a day.
class ProgramSchedule
{
public:
    ProgramSchedule() = delete;

    struct ChannelDay
    {
        QList<ProgramTimeInfoRef> timeInfos;
        // The row on air now by the Korea time of day (whatever day it is); none when no slot is.
        std::optional<int> onAir;
    };

    // Throws when the call failed.
    static QCoro::Task<ChannelDay> channelDay(int channel, QDateTime day, int station);
    // The row of a channel's day on air at a Korea time of day (the last that is); none when
    // no slot is.
    static std::optional<int> onAirRow(const QList<ProgramTimeInfoRef> &timeInfos, ProgramTimeInfo::Duration time);
    // The songs a programme played on a day (the day's date counts), for the signed-in member.
    // Throws when the request got no reply or a reply without its result.
    static QCoro::Task<QList<ModelSong>> songs(QDateTime day, int pid);
};
