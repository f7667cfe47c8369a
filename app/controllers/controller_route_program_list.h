#pragma once

#include "app/managers/program_time_info.h"
#include "app/models/model_song.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>

#include <array>
#include <optional>

class MyDataManager;

namespace toolkit {
class AppContext;
}

// What the programme schedule reads from the server and shows: one day of the station's
// three channels (asked channel 1, 0, 2, one after the other, and taken only when all three
// arrived), the row of each that is on air, the member's subscriptions, and the songs a
// programme played on a day.
class RouteProgramListController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    // The channels in the order their lists are asked.
    static constexpr std::array<int, 3> kRequestOrder{1, 0, 2};

    // What became of a load.
    enum class Loaded {
        taken,   // the day's lists (and the subscriptions asked for) are held now
        failed,  // a channel's list did not come: what was held stays
        dropped, // a newer load started meanwhile, or this has gone: nothing changed
    };

    // Reads the personal data from context.
    explicit RouteProgramListController(const toolkit::AppContext &context, QObject *parent = nullptr);
    ~RouteProgramListController() override;

    const QList<ProgramTimeInfoRef> &list(int channel) const { return m_lists.at(channel); }
    const std::array<QList<ProgramTimeInfoRef>, 3> &lists() const { return m_lists; }
    int onAirIndex(int channel) const { return m_onAirIndex.at(channel); }

    // Reads the three channels' programmes of day on station; with subscriptions (and a
    // member signed in) then the member's subscriptions too, unless read since the sign-in: the
    // rows show them from the member's data. A channel whose day has no slot on air keeps its
    // row on air.
    QCoro::Task<Loaded> load(QDateTime day, int station, bool subscriptions);
    // The rows on air at a Korea time of day; a channel with no slot on air keeps its row.
    void markOnAir(ProgramTimeInfo::Duration time);
    // The row of a channel's day on air at a Korea time of day (the last that is); none when
    // no slot is.
    static std::optional<int> onAirRow(const QList<ProgramTimeInfoRef> &timeInfos, ProgramTimeInfo::Duration time);

    // The songs a programme played on a day (the day's date counts), for the signed-in member.
    // Throws when the request got no reply or a reply without its result. Reads nothing of
    // this after it was sent: a row may ask it while its screen goes.
    QCoro::Task<QList<ModelSong>> songs(QDateTime day, int pid) const;
    // The day as the schedule's requests name it, "yyyy-MM-dd".
    static QString requestDate(const QDateTime &day);

private:
    QPointer<MyDataManager> m_myData;
    std::array<QList<ProgramTimeInfoRef>, 3> m_lists;
    std::array<int, 3> m_onAirIndex{0, 0, 0};
    // Counts the loads: the answers of an older one are dropped.
    quint64 m_generation = 0;
};
