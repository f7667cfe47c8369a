/*
 * Loads a programme's attendance ranking and then the listener's own count, and derives the
 * panel's state from the two lists. update() drives both loads in sequence, and the getters read
 * whatever the lists hold at that moment. Only the ranking's failure becomes an error; a failed
 * count does not affect state().
 */
#include "app/controllers/controller_panel_attendance_rank.h"

#include "app/apis/api_get_info_attend_my_cnt.h"
#include "app/apis/api_get_info_attend_top100.h"
#include "app/managers/manager_auth.h"
#include "app/models/model_utils.h"
#include "toolkit/fire_and_forget.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kTag = "PanelAttendacneRankController";

QCoro::Task<std::optional<QList<ModelAttendUserRank>>> topHundred(int pid)
{
    APIGetInfoAttendTop100 api;
    const APIResponse<QJsonObject> response = co_await api.getData(pid);
    // No value means the load failed, which differs from a ranking that arrived empty.
    if (!response.value)
        co_return std::nullopt;
    co_return ModelUtils::modelListCreater(response.value->value(u"Prog_Attend_Top100"_s), &ModelAttendUserRank::fromJson);
}

// The listener's count; an empty list when the server has none.
QCoro::Task<std::optional<QList<ModelAttendMyRank>>> ownCount(int pid)
{
    APIGetInfoAttendMyCnt api;
    const std::optional<ModelAttendMyRank> mine = co_await api.getModels(pid, AuthManager::userNo());
    co_return mine ? QList<ModelAttendMyRank>{*mine} : QList<ModelAttendMyRank>();
}

} // namespace

PanelAttendacneRankController::PanelAttendacneRankController(int pid, QObject *parent)
    : toolkit::ChangeNotifier(parent)
    , m_pid(pid)
    , m_ranks(kTag, u"the ranking"_s, [pid] { return topHundred(pid); })
    , m_mine(kTag, u"the own count"_s, [pid] { return ownCount(pid); })
{
    // The first part of update() runs inside this constructor, before a caller can connect, so its
    // opening notification reaches no outside listener.
    toolkit::fireAndForget(update(), QString::fromLatin1(kTag));
}

LoadState PanelAttendacneRankController::state() const
{
    // Tested before the failure, so a retry shows as loading rather than as the old error.
    if (isLoading())
        return LoadState::loading;
    // A failed ranking shows the error with its retry, not an empty ranking.
    return failed() ? LoadState::error : LoadState::ready;
}

std::optional<ModelAttendMyRank> PanelAttendacneRankController::myRank() const
{
    if (m_mine.items().isEmpty())
        return std::nullopt;
    return m_mine.items().first();
}

bool PanelAttendacneRankController::showMyRank() const
{
    const std::optional<ModelAttendMyRank> mine = myRank();
    return mine && !mine->myUserID.isEmpty() && mine->myAttendCnt != 0 && AuthManager::isSignin();
}

QCoro::Task<void> PanelAttendacneRankController::update()
{
    if (isLoading())
        co_return;
    // The controller may be destroyed while a load is awaited; members are touched afterwards only
    // if this pointer still holds.
    QPointer<PanelAttendacneRankController> self(this);
    // Started before the notification so that listeners already read isLoading() as true.
    auto ranking = m_ranks.load();
    notifyListeners();
    co_await std::move(ranking);
    if (!self)
        co_return;
    // Runs whether or not the ranking arrived.
    auto counting = m_mine.load();
    co_await std::move(counting);
    if (self)
        notifyListeners();
}
