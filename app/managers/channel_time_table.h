#pragma once

#include "app/managers/program_time_info.h"

#include <QList>

#include <optional>

// One channel's day schedule: the programme list it was built from and its slots, sorted
// and with touching parts of one programme merged. Never without a slot once built.
class ChannelTimeTable
{
public:
    using Duration = ProgramTimeInfo::Duration;

    // Builds the table at once; an empty list gives the default slot alone.
    explicit ChannelTimeTable(QList<ModelProgram> programs);

    const QList<ModelProgram> &programs() const { return m_programs; }
    // The programme list is dropped when the region changes; the slots stay until the next
    // build.
    void clearPrograms() { m_programs.clear(); }
    const QList<ProgramTimeInfoRef> &timeInfos() const { return m_timeInfos; }

    // Rebuilds the slots from the programme list.
    void _buildTable();

    // Patches the day with a short list of one channel's programmes in time order (the
    // now-and-next list): the part of the day that the list covers is replaced and the
    // programme running on past its end starts where the list ends. A list with an unnamed
    // programme, or an empty list, changes nothing.
    void updateTable(const QList<ModelProgram> &list);

    // The slot on air at a time of day: of overlapping slots the one ending soonest; the
    // default slot when none is on air.
    ProgramTimeInfoRef getOnairProgramTimeInfo(Duration time) const;

    // A programme's real start and end, in ms since the epoch.
    struct Span
    {
        qint64 start = 0;
        qint64 end = 0;
    };
    // The real start and end of slot's programme heard at momentMs (ms since the epoch): the
    // slot placed on the Korea day of that moment, so after midnight a moment heard before it
    // belongs to the day before. A programme across midnight is listed as a slot ending at
    // 24:00 and one of the same programme starting at 00:00 among daySlots; it runs from its
    // start on the one day to its end on the next.
    static Span programSpan(const ProgramTimeInfo &slot, qint64 momentMs, const QList<ProgramTimeInfoRef> &daySlots);

private:
    QList<ModelProgram> m_programs;
    QList<ProgramTimeInfoRef> m_timeInfos;
};

namespace ChannelTimeTableExt {

// The slot on air of every table at the time, in the tables' order. With a channel index
// only that table is asked at the time; the others at the Korea time of day now, so the
// current channel follows the time-shift while the others show what is live.
QList<ProgramTimeInfoRef> getOnairProgramTimeInfos(const QList<ChannelTimeTable> &tables, ChannelTimeTable::Duration time,
                                                   std::optional<int> channelIndex = std::nullopt);

} // namespace ChannelTimeTableExt
