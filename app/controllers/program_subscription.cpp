#include "app/controllers/program_subscription.h"

#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/services/program_service.h"
#include "app/utils/logger.h"

#include <QPointer>

namespace {

constexpr auto kTag = "ProgramSubscription";

} // namespace

QCoro::Task<ProgramSubscription::Result> ProgramSubscription::send(MyDataManager *myData, ModelSubscribeProg entry, bool subscribe)
{
    const QPointer<MyDataManager> data(myData);
    auto sending = ProgramService::subscribe(entry.ch, entry.pid, subscribe ? 1 : 0, AuthManager::userNo());
    const WriteAnswer answer = co_await std::move(sending);
    Result sent;
    sent.reason = answer.reason();
    if (!answer.answered()) {
        Logger::warning(kTag, QStringLiteral("the subscription of %1 got no readable answer: ").arg(entry.pid) + answer.failure);
        sent.outcome = WriteOutcome::unknown;
        co_return sent;
    }
    const bool taken = *answer.result == QLatin1String("SUC") || (subscribe && *answer.result == QLatin1String("DUP"));
    sent.outcome = taken ? WriteOutcome::done : WriteOutcome::refused;
    if (!taken || !data)
        co_return sent;
    if (!subscribe) {
        data->removeSubscribedPrograms(entry.pid);
    } else if (!data->checkSubscribedPrograms(entry.pid)) {
        // "DUP" may answer a subscription the local list holds already.
        try {
            data->addSubscribedPrograms(entry);
        } catch (const std::exception &e) {
            Logger::debug(kTag, QStringLiteral("MyDataManager.addSubscribedPrograms failed! err : ") + QString::fromUtf8(e.what()));
        }
    }
    co_return sent;
}

QCoro::Task<std::optional<bool>> ProgramSubscription::reread(MyDataManager *myData, int pid)
{
    if (!myData)
        co_return std::nullopt;
    auto reading = myData->rereadSubscribedProgram(pid);
    co_return co_await std::move(reading);
}

QCoro::Task<WriteOutcome> ProgramSubscription::change(MyDataManager *myData, ModelSubscribeProg entry, bool subscribe)
{
    const QPointer<MyDataManager> data(myData);
    const int pid = entry.pid;
    auto sending = send(myData, std::move(entry), subscribe);
    const Result sent = co_await std::move(sending);
    if (sent.outcome == WriteOutcome::unknown && data) {
        auto reading = reread(data, pid);
        co_await std::move(reading);
    }
    co_return sent.outcome;
}
