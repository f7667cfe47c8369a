#include "app/controllers/program_subscription.h"

#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/services/program_service.h"
#include "app/utils/logger.h"
#include "toolkit/app_context.h"

namespace {

constexpr auto kTag = "ProgramSubscription";

QCoro::Task<ProgramSubscription::Result> sendChange(QPointer<MyDataManager> data, ModelSubscribeProg entry, bool subscribe)
{
    auto sending = ProgramService::subscribe(entry.ch, entry.pid, subscribe ? 1 : 0, AuthManager::userNo());
    const WriteAnswer answer = co_await std::move(sending);
    ProgramSubscription::Result sent;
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

QCoro::Task<std::optional<bool>> rereadInto(QPointer<MyDataManager> data, int pid)
{
    if (!data)
        co_return std::nullopt;
    auto reading = data->rereadSubscribedProgram(pid);
    co_return co_await std::move(reading);
}

} // namespace

ProgramSubscription::ProgramSubscription(const toolkit::AppContext &context)
    : ProgramSubscription(&context.get<MyDataManager>())
{
}

ProgramSubscription::ProgramSubscription(MyDataManager *myData)
    : m_myData(myData)
{
}

QCoro::Task<ProgramSubscription::Result> ProgramSubscription::send(ModelSubscribeProg entry, bool subscribe) const
{
    auto sending = sendChange(m_myData, std::move(entry), subscribe);
    co_return co_await std::move(sending);
}

QCoro::Task<std::optional<bool>> ProgramSubscription::reread(int pid) const
{
    auto reading = rereadInto(m_myData, pid);
    co_return co_await std::move(reading);
}

QCoro::Task<WriteOutcome> ProgramSubscription::change(ModelSubscribeProg entry, bool subscribe) const
{
    // Nothing of this is read after the first wait: the tile that holds it may go meanwhile.
    const QPointer<MyDataManager> data = m_myData;
    const int pid = entry.pid;
    auto sending = sendChange(data, std::move(entry), subscribe);
    const Result sent = co_await std::move(sending);
    if (sent.outcome == WriteOutcome::unknown && data) {
        auto reading = rereadInto(data, pid);
        co_await std::move(reading);
    }
    co_return sent.outcome;
}
