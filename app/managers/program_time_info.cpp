/*
 * Turns a programme's HHMM start and end into a slot of durations that can be tested against a
 * time of day and sorted. It also supplies the shared whole-day slot used when no schedule is
 * known. Slots do not change once made, so holders of one reference see the same values
 * throughout.
 */
#include "app/managers/program_time_info.h"

#include <QJsonObject>

using namespace std::chrono_literals;

ProgramTimeInfo::ProgramTimeInfo(Duration slotStart, Duration slotEnd, ModelProgram slotProgram)
    : start(slotStart)
    , end(slotEnd)
    , program(std::move(slotProgram))
{
}

ProgramTimeInfo::Duration ProgramTimeInfo::startOf(const ModelProgram &program)
{
    Duration start = ModelProgram::hhmmToDuration(program.start);
    // A start of 25:30 becomes 1:30, the clock time it falls on.
    if (start >= 24h)
        start -= 24h;
    return start;
}

ProgramTimeInfo::Duration ProgramTimeInfo::endOf(const ModelProgram &program)
{
    // No 24 h shift here: an end of 24:00 turned into 0 would leave isOnAir false all day.
    return ModelProgram::hhmmToDuration(program.end);
}

ProgramTimeInfoRef ProgramTimeInfo::fromModelProgram(const ModelProgram &program)
{
    return std::make_shared<const ProgramTimeInfo>(startOf(program), endOf(program), program);
}

bool ProgramTimeInfo::isOnAir(Duration time) const
{
    return start <= time && time < end && program.isValid();
}

bool ProgramTimeInfo::lessThan(const ProgramTimeInfoRef &a, const ProgramTimeInfoRef &b)
{
    // 09:00-10:00 sorts before 09:00-11:00.
    return a->start != b->start ? a->start < b->start : a->end < b->end;
}

const ProgramTimeInfoRef &defaultProgramTimeInfo()
{
    static const ProgramTimeInfoRef slot = std::make_shared<const ProgramTimeInfo>(
        0h, 24h,
        ModelProgram::fromJson(QJsonObject{{QStringLiteral("PID"), 12345678},
                                           {QStringLiteral("Start"), 0},
                                           {QStringLiteral("End"), 2400},
                                           {QStringLiteral("PName"), QStringLiteral("VAV 라디오")}},
                               0, 0));
    return slot;
}
