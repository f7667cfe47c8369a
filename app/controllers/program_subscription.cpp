/*
 * Carries a subscription change to the server and then brings the member's local list into line
 * with it. The public calls go through sendChange() and rereadInto(), free coroutines that hold
 * MyDataManager by QPointer and need no ProgramSubscription once started. WriteReadBack runs the
 * write and, where needed, the read that settles it; only a change that counts as done touches the
 * local list.
 */
#include "app/controllers/program_subscription.h"

#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/services/program_service.h"
#include "app/services/write_read_back.h"
#include "app/utils/logger.h"
#include "toolkit/app_context.h"

namespace {

constexpr auto kTag = "ProgramSubscription";

// Declared ahead because sendChange() uses it in its read-back lambda.
QCoro::Task<std::optional<bool>> rereadInto(QPointer<MyDataManager> data, int pid);

QCoro::Task<ProgramSubscription::Result> sendChange(QPointer<MyDataManager> data, ModelSubscribeProg entry, bool subscribe)
{
    // Read once, so the write and the record of its outcome belong to the same member even if the
    // sign-in changes during the wait.
    const int member = AuthManager::userNo();
    const WriteReadBack::Write write = [entry, subscribe, member] { return ProgramService::subscribe(entry.ch, entry.pid, subscribe ? 1 : 0, member); };
    // The member's subscriptions read again (every screen that shows the programme follows):
    // whether they hold what the change makes.
    const WriteReadBack::Holds holds = [data, pid = entry.pid, subscribe]() -> QCoro::Task<std::optional<bool>> {
        auto reading = rereadInto(data, pid);
        const std::optional<bool> subscribed = co_await std::move(reading);
        // Ending a subscription that the read still finds gives false; one it no longer finds
        // gives true. No answer stays none, so it is not mistaken for a change that failed.
        co_return subscribed ? std::optional<bool>(*subscribed == subscribe) : std::nullopt;
    };
    // "DUP" to a subscription: the member had subscribed before, on another device or before
    // the local list was loaded.
    const QStringList taken = subscribe ? QStringList{QStringLiteral("SUC"), QStringLiteral("DUP")} : QStringList{QStringLiteral("SUC")};
    // The key names the programme but not the direction, so subscribing and ending the
    // subscription share one record, such as "subscribe/123".
    auto running = WriteReadBack::run(member, QStringLiteral("subscribe/%1").arg(entry.pid), write, taken, holds);
    const ProgramSubscription::Result sent = co_await std::move(running);
    if (!sent.done()) {
        Logger::warning(kTag, QStringLiteral("the subscription of %1 was not changed (%2) %3").arg(entry.pid).arg(int(sent.outcome)).arg(sent.reason));
        co_return sent;
    }
    // The server's answer stands even when there is no local list left to update.
    if (!data)
        co_return sent;
    // The list may already hold the change, for instance after the read-back, so each branch
    // checks before it adds or removes.
    if (!subscribe) {
        if (data->checkSubscribedPrograms(entry.pid))
            data->removeSubscribedPrograms(entry.pid);
    } else if (!data->checkSubscribedPrograms(entry.pid)) {
        // The server has taken the subscription by now, so a failure to add it locally is only
        // logged and the result stays done.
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
    auto sending = sendChange(m_myData, std::move(entry), subscribe);
    const Result sent = co_await std::move(sending);
    co_return sent.outcome;
}
