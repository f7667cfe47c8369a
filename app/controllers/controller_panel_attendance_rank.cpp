#include "app/controllers/controller_panel_attendance_rank.h"

#include "app/apis/api_get_info_attend_my_cnt.h"
#include "app/apis/api_get_info_attend_top100.h"
#include "app/managers/manager_auth.h"
#include "app/models/model_utils.h"
#include "app/utils/logger.h"
#include "toolkit/fire_and_forget.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kTag = "PanelAttendacneRankController";

} // namespace

PanelAttendacneRankController::PanelAttendacneRankController(int pid, QObject *parent)
    : toolkit::ChangeNotifier(parent)
    , m_pid(pid)
{
    toolkit::fireAndForget(update(), QString::fromLatin1(kTag));
}

LoadState PanelAttendacneRankController::state() const
{
    if (m_loading)
        return LoadState::loading;
    return m_failed ? LoadState::error : LoadState::ready;
}

bool PanelAttendacneRankController::showMyRank() const
{
    return m_myRank && !m_myRank->myUserID.isEmpty() && m_myRank->myAttendCnt != 0 && AuthManager::isSignin();
}

QCoro::Task<void> PanelAttendacneRankController::update()
{
    if (m_loading)
        co_return;
    QPointer<PanelAttendacneRankController> self(this);
    const int pid = m_pid;
    m_loading = true;
    notifyListeners();

    std::optional<QList<ModelAttendUserRank>> ranks;
    try {
        APIGetInfoAttendTop100 api;
        const APIResponse<QJsonObject> response = co_await api.getData(pid);
        if (response.value)
            ranks = ModelUtils::modelListCreater(response.value->value(u"Prog_Attend_Top100"_s), &ModelAttendUserRank::fromJson);
    } catch (const std::exception &e) {
        Logger::warning(kTag, u"ranking not read: "_s + QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return;
    std::optional<ModelAttendMyRank> mine;
    try {
        APIGetInfoAttendMyCnt api;
        std::optional<ModelAttendMyRank> got = co_await api.getModels(pid, AuthManager::userNo());
        mine = std::move(got);
    } catch (const std::exception &e) {
        Logger::warning(kTag, u"own count not read: "_s + QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return;
    // A failed ranking shows the error with its retry, not an empty ranking.
    m_failed = !ranks.has_value();
    m_rankList = ranks ? *ranks : QList<ModelAttendUserRank>();
    m_myRank = mine;
    m_loading = false;
    notifyListeners();
}
