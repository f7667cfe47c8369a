#include "app/controllers/live_poll_controller.h"

#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/services/event_service.h"
#include "app/utils/logger.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kTag = "LivePollDialog";

} // namespace

QCoro::Task<std::optional<ModelPoll>> LivePollController::counts(int channel)
{
    std::optional<ModelPoll> counts;
    try {
        auto asking = EventService::pollCounts(channel);
        counts = co_await std::move(asking);
    } catch (const std::exception &error) {
        Logger::warning(kTag, u"poll counts failed: "_s + QString::fromUtf8(error.what()));
    }
    co_return counts;
}

QCoro::Task<WriteOutcome> LivePollController::vote(MyDataManager *myData, int pollID, int choice, std::optional<int> previous)
{
    const QPointer<MyDataManager> data(myData);
    auto voting = EventService::vote(pollID, choice, previous, AuthManager::userNo());
    const std::optional<QString> failure = co_await std::move(voting);
    if (failure) {
        Logger::warning(kTag, u"vote failed: "_s + *failure);
        co_return WriteOutcome::unknown;
    }
    if (data)
        data->setMyPollSelect(pollID, choice);
    co_return WriteOutcome::done;
}
