/*
 * Turns a channel's programme list into slots and finds the one on air at a time of day. The
 * constructor and updateTable both end in _buildTable, which sorts, merges and then replaces the
 * slots in one step. updateTable patches a copy of the list and stores it just before rebuilding,
 * so a rejected list leaves the old day whole. programSpan reads no table state: it puts a slot on
 * the real time line, joining the two halves of a programme that crosses midnight.
 */
#include "app/managers/channel_time_table.h"

#include "app/managers/manager_app.h"
#include "app/utils/logger.h"

#include <algorithm>

namespace {

constexpr auto kTag = "ChannelTimeTable";

// The end breaks ties, so of two programmes with the same start the one ending earlier comes
// first.
bool programLess(const ModelProgram &a, const ModelProgram &b)
{
    return a.start != b.start ? a.start < b.start : a.end < b.end;
}

constexpr qint64 kTimeTableDayMs = 24LL * 3600 * 1000;

qint64 slotMs(std::chrono::microseconds duration)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

// The part of slot's programme on the other side of midnight: before, the slot ending at 24:00
// that a slot starting at 00:00 continues; after, the slot starting at 00:00 that a slot ending
// at 24:00 runs on into. Nothing when the slot does not touch midnight there.
const ProgramTimeInfo *partAcrossMidnight(const QList<ProgramTimeInfoRef> &daySlots, const ProgramTimeInfo &slot, bool before)
{
    using namespace std::chrono_literals;
    // An empty slot, or one not lying against the midnight asked about, has no other part. The end
    // of the day is 24h here, not 0h.
    if (!slot.program.isValid() || (before ? slot.start != 0h : slot.end != 24h))
        return nullptr;
    for (const ProgramTimeInfoRef &other : daySlots) {
        if (!other || other.get() == &slot || !other->program.isValid() || other->program.pid != slot.program.pid)
            continue;
        // The other part must leave some of its day free, so a slot of the same programme filling
        // 0h to 24h is never taken for a part.
        if (before ? (other->end == 24h && other->start > 0h) : (other->start == 0h && other->end < 24h))
            return other.get();
    }
    return nullptr;
}

} // namespace

ChannelTimeTable::ChannelTimeTable(QList<ModelProgram> programs)
    : m_programs(std::move(programs))
{
    _buildTable();
}

void ChannelTimeTable::_buildTable()
{
    Logger::debug(kTag, QStringLiteral("check buildTable()"));
    QList<ProgramTimeInfoRef> sorted;
    sorted.reserve(m_programs.size());
    for (const ModelProgram &program : m_programs)
        sorted.append(ProgramTimeInfo::fromModelProgram(program));
    // The merge below looks only at neighbours, so it needs the slots in order. The stable sort
    // keeps the list's order among equal ones.
    std::stable_sort(sorted.begin(), sorted.end(), ProgramTimeInfo::lessThan);

    QList<ProgramTimeInfoRef> built;
    if (sorted.isEmpty()) {
        built.append(defaultProgramTimeInfo());
        m_timeInfos = std::move(built);
        return;
    }
    qsizetype i = 0;
    while (i < sorted.size()) {
        ProgramTimeInfoRef current = sorted.at(i);
        qsizetype next = i + 1;
        // The following parts of the same programme that touch or overlap the slot and reach
        // beyond it extend it. A programme that is never on air (start equal to end) takes
        // part in no merge, neither as the slot nor as a part.
        while (next < sorted.size()) {
            const ProgramTimeInfoRef &candidate = sorted.at(next);
            // Parts 10:00-11:00 and 11:00-12:00 of one pid become 10:00-12:00. A part lying wholly
            // inside the slot ends the run and stays a slot of its own.
            const bool merges = current->program.isValid() && candidate->program.isValid()
                                && candidate->program.pid == current->program.pid && candidate->start <= current->end
                                && candidate->end > current->end;
            if (!merges)
                break;
            // Slots are shared and const, so the longer one is a new object with the first part's
            // programme.
            current = std::make_shared<const ProgramTimeInfo>(current->start, candidate->end, current->program);
            ++next;
        }
        built.append(current);
        i = next;
    }
    m_timeInfos = std::move(built);
}

void ChannelTimeTable::updateTable(const QList<ModelProgram> &list)
{
    if (list.isEmpty()) {
        Logger::warning(kTag, QStringLiteral("updateTable: an empty list changes nothing"));
        return;
    }
    if (std::any_of(list.begin(), list.end(), [](const ModelProgram &p) { return p.pName.isEmpty(); })) {
        Logger::error(kTag, QStringLiteral("프로그램 정보를 가져오는 데 실패했습니다"));
        return;
    }
    // Only the first start and the last end are read, which is why the list must be in time order.
    const Duration rangeStart = ProgramTimeInfo::startOf(list.first());
    const Duration rangeEnd = ProgramTimeInfo::endOf(list.last());

    QList<ModelProgram> programs = m_programs;
    if (rangeStart < rangeEnd) {
        // With a list covering 10:00-12:00, a programme at 10:00-11:00 goes, while one at
        // 09:30-10:30 stays because it starts before the range.
        programs.removeIf([&](const ModelProgram &p) {
            return ProgramTimeInfo::startOf(p) >= rangeStart && ProgramTimeInfo::endOf(p) <= rangeEnd;
        });
    } else if (rangeEnd < rangeStart) { // the list passes midnight
        // The range is now two pieces, hence "or": for 23:00 to 01:00, whatever starts at 23:00 or
        // later goes, and so does whatever ends by 01:00.
        programs.removeIf([&](const ModelProgram &p) {
            return ProgramTimeInfo::startOf(p) >= rangeStart || ProgramTimeInfo::endOf(p) <= rangeEnd;
        });
    }

    // The programme running on past the list's end now begins where the list ends.
    const auto runsOn = std::find_if(programs.begin(), programs.end(), [&](const ModelProgram &p) {
        return ProgramTimeInfo::startOf(p) <= rangeEnd && ProgramTimeInfo::endOf(p) >= rangeEnd;
    });
    // With a list ending at 12:00, a programme at 11:00-13:00 becomes 12:00-13:00.
    if (runsOn != programs.end())
        *runsOn = runsOn->copyWith(list.last().end);

    programs.append(list);
    std::stable_sort(programs.begin(), programs.end(), programLess);
    m_programs = std::move(programs);
    _buildTable();
}

ProgramTimeInfoRef ChannelTimeTable::getOnairProgramTimeInfo(Duration time) const
{
    ProgramTimeInfoRef best;
    for (const ProgramTimeInfoRef &slot : m_timeInfos) {
        // The comparison is strict, so of slots ending together the earlier in the table wins. At
        // 10:10, a slot 10:00-10:30 is preferred to one at 09:00-12:00.
        if (slot->isOnAir(time) && (!best || slot->end < best->end))
            best = slot;
    }
    if (!best) {
        Logger::warning(kTag, QStringLiteral("can't find program"));
        return defaultProgramTimeInfo();
    }
    return best;
}

ChannelTimeTable::Span ChannelTimeTable::programSpan(const ProgramTimeInfo &slot, qint64 momentMs,
                                                     const QList<ProgramTimeInfoRef> &daySlots)
{
    // Korea midnight of the day the moment lies in.
    const qint64 korea = momentMs + AppManager::kKoreaUtcOffsetSeconds * 1000LL;
    // The second addition and remainder keep the time of day from going negative for moments
    // before 1970. For momentMs 0 it is 09:00 in Korea, so midnightMs is -32,400,000.
    const qint64 midnightMs = momentMs - (((korea % kTimeTableDayMs) + kTimeTableDayMs) % kTimeTableDayMs);
    Span span{midnightMs + slotMs(slot.start), midnightMs + slotMs(slot.end)};
    // For a slot 00:00-01:00 preceded by 23:00-24:00, the start becomes midnight less 24 hours
    // plus 23, one hour before midnight.
    if (const ProgramTimeInfo *before = partAcrossMidnight(daySlots, slot, true))
        span.start = midnightMs - kTimeTableDayMs + slotMs(before->start);
    if (const ProgramTimeInfo *after = partAcrossMidnight(daySlots, slot, false))
        span.end = midnightMs + kTimeTableDayMs + slotMs(after->end);
    return span;
}

QList<ProgramTimeInfoRef> ChannelTimeTableExt::getOnairProgramTimeInfos(const QList<ChannelTimeTable> &tables,
                                                                        ChannelTimeTable::Duration time,
                                                                        std::optional<int> channelIndex)
{
    QList<ProgramTimeInfoRef> result;
    result.reserve(tables.size());
    for (qsizetype i = 0; i < tables.size(); ++i) {
        // An index that fits no table leaves every one at the live time.
        const bool followsTime = !channelIndex || *channelIndex == i;
        result.append(tables.at(i).getOnairProgramTimeInfo(followsTime ? time : ChannelTimeTable::Duration(AppManager::currentTime())));
    }
    return result;
}
