#pragma once

#include "app/managers/program_time_info.h"
#include "app/models/model_song.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <array>

// What the programme search holds: the day the schedule loaded (its three channels' slots),
// the slots whose name holds the search text, and the songs a programme played today.
class RouteProgramSearchController
{
public:
    RouteProgramSearchController(QList<ProgramTimeInfoRef> channel0, QList<ProgramTimeInfoRef> channel1, QList<ProgramTimeInfoRef> channel2);

    // Every slot of channel 0, then 1, then 2, each in its list's order.
    const QList<ProgramTimeInfoRef> &allList() const { return m_allList; }
    const QList<ProgramTimeInfoRef> &resultList() const { return m_resultList; }
    // The channel a slot's row subscribes on: the first list holding its programme.
    int channelOf(const ProgramTimeInfoRef &slot) const;
    // The result becomes the slots whose name holds text (upper and lower case differ), every
    // slot for an empty text.
    void filter(const QString &text);

    // The songs a programme played today (Korea's day), for the signed-in member. Throws when
    // the request got no reply or a reply without its result. Reads nothing of this after it
    // was sent.
    QCoro::Task<QList<ModelSong>> songs(int pid) const;

private:
    std::array<QList<ProgramTimeInfoRef>, 3> m_lists;
    QList<ProgramTimeInfoRef> m_allList;
    QList<ProgramTimeInfoRef> m_resultList;
};
