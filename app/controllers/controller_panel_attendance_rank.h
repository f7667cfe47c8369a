#pragma once

#include "app/controllers/load_state.h"
#include "app/models/model_attend_my_rank.h"
#include "app/models/model_attend_user_rank.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QList>

#include <optional>

// The attendance ranking of one programme: its top hundred, then the listener's own count,
// loaded one after the other when the controller is made. A load never starts while one
// runs. (The class name is spelled so.)
class PanelAttendacneRankController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr int kScrollStep = 100;

    // Loads at once.
    explicit PanelAttendacneRankController(int pid, QObject *parent = nullptr);

    int pid() const { return m_pid; }
    bool isLoading() const { return m_loading; }
    // The ranking could not be fetched.
    bool failed() const { return m_failed; }
    LoadState state() const;
    const std::optional<ModelAttendMyRank> &myRank() const { return m_myRank; }
    const std::optional<QList<ModelAttendUserRank>> &rankList() const { return m_rankList; }
    // The listener's own row: signed in, with an ID and at least one attendance.
    bool showMyRank() const;

    // The ranking, then the listener's own count (asked also when signed out); ignored while a
    // load runs.
    QCoro::Task<void> update();

private:
    int m_pid;
    bool m_loading = false;
    bool m_failed = false;
    std::optional<ModelAttendMyRank> m_myRank;
    std::optional<QList<ModelAttendUserRank>> m_rankList;
};
