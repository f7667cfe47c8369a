#pragma once

#include "app/controllers/load_state.h"
#include "app/models/kept_list.h"
#include "app/models/model_attend_my_rank.h"
#include "app/models/model_attend_user_rank.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QList>

#include <optional>

// The attendance ranking of one programme: its top hundred, then the listener's own count,
// loaded one after the other when the controller is made, each kept in its list (what was
// held stays when a load fails). A load never starts while one runs. (The class name is
// spelled so.)
class PanelAttendacneRankController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr int kScrollStep = 100;

    // Loads at once.
    explicit PanelAttendacneRankController(int pid, QObject *parent = nullptr);

    int pid() const { return m_pid; }
    bool isLoading() const { return m_ranks.isLoading() || m_mine.isLoading(); }
    // The newest load of the ranking could not fetch it.
    bool failed() const { return m_ranks.hasFailed(); }
    LoadState state() const;
    // None when the count was never had or the server has none.
    std::optional<ModelAttendMyRank> myRank() const;
    const QList<ModelAttendUserRank> &rankList() const { return m_ranks.items(); }
    // The listener's own row: signed in, with an ID and at least one attendance.
    bool showMyRank() const;

    // The ranking, then the listener's own count (asked also when signed out); ignored while a
    // load runs. Tells changed() as it starts and when both have ended.
    QCoro::Task<void> update();

private:
    int m_pid;
    KeptList<ModelAttendUserRank> m_ranks;
    // The listener's own count: one entry, or none.
    KeptList<ModelAttendMyRank> m_mine;
};
