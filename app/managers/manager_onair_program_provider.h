#pragma once

#include "app/managers/channel_time_table.h"
#include "toolkit/change_notifier.h"

#include <QList>

class PlayerProvider;
class ProgramInfoDataManager;
class StationManager;

// What is on air: one slot per channel and the channel being listened to. For the current
// channel the slot is the one at the moment being heard (behind live under time-shift), for
// the others the one at the Korea time now. Notifies at once, and only when a slot changes.
class OnairProgramProvider : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    // Starts with channel 0 and the slots on air in the tables at the Korea time now.
    explicit OnairProgramProvider(const QList<ChannelTimeTable> &tables, QObject *parent = nullptr);

    const QList<ProgramTimeInfoRef> &onairProgramTimeInfos() const { return m_onairProgramTimeInfos; }
    int currentChannelIndex() const { return m_currentChannelIndex; }
    // The current channel's slot and its programme ("VAV 라디오" while no schedule is known).
    const ProgramTimeInfoRef &onairProgramTimeInfo() const;
    const ModelProgram &onairProgram() const { return onairProgramTimeInfo()->program; }
    // The programme on air on a channel; the current channel's while that one has no slot.
    const ModelProgram &onairProgramOn(int channel) const;
    // A regional programme is on air on the current channel; live data stays off then.
    bool isRegionalProgram() const { return onairProgram().urbanLocal != 0; }
    // The real start and end of the current channel's programme on air as heard at heardMs
    // (ms since the epoch): a programme that began before midnight keeps its start on the day
    // before, and one that runs on across midnight its end on the next day.
    ChannelTimeTable::Span onairProgramSpan(qint64 heardMs) const;

    // Stores the channel and its day of slots (where a programme across midnight finds its
    // other part); holds the slots on air and notifies when they are not the very same slot
    // objects in the same order.
    void checkUpdate(int channel, QList<ProgramTimeInfoRef> infos, QList<ProgramTimeInfoRef> daySlots = {});

    // What the root calls on every change of the player, the station or the schedules. Only
    // in radio mode: the slots on air (the current channel's at the moment being heard), and,
    // while playing 15 s or more behind live, the return to live at the end of the programme
    // being heard.
    void update(PlayerProvider &player, const StationManager &stations, const ProgramInfoDataManager &programs);

private:
    QList<ProgramTimeInfoRef> m_onairProgramTimeInfos;
    QList<ProgramTimeInfoRef> m_currentDaySlots;
    int m_currentChannelIndex = 0;
};
