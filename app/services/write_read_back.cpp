#include "app/services/write_read_back.h"

#include "app/services/member_doubts.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"
#include "platform/scheduler.h"

#include <exception>

namespace {

constexpr auto kTag = "WriteReadBack";

// A write's key among the member's doubts, apart from the posts'.
QString doubtKey(const QString &key)
{
    return QStringLiteral("write/") + key;
}

// One read-back; none when it could not be read. Awaited into a variable declared before the
// try (see docs/writing-code.md on coroutine shapes).
QCoro::Task<std::optional<bool>> lookOnce(WriteReadBack::Holds holds)
{
    std::optional<bool> there;
    try {
        auto reading = holds();
        there = co_await std::move(reading);
    } catch (const std::exception &error) {
        Logger::warning(QString::fromLatin1(kTag), QStringLiteral("the read-back failed: ") + QString::fromUtf8(error.what()));
    }
    co_return there;
}

// What the server holds: a write found not there is read once more kSecondLookMs later before
// it is taken as not made; none when a read could not tell.
QCoro::Task<std::optional<bool>> look(WriteReadBack::Holds holds)
{
    auto first = lookOnce(holds);
    const std::optional<bool> there = co_await std::move(first);
    if (there != false)
        co_return there;
    co_await platform::scheduler().sleep(WriteReadBack::kSecondLookMs);
    auto second = lookOnce(holds);
    co_return co_await std::move(second);
}

} // namespace

QCoro::Task<WriteResult> WriteReadBack::settle(WriteAnswer answer, QStringList accepted, Holds holds)
{
    WriteResult settled;
    // An empty result tells nothing either: it is what a reply without its result reads as.
    if (answer.answered() && !answer.result->isEmpty()) {
        const bool done = accepted.contains(*answer.result);
        settled.outcome = done ? WriteOutcome::done : WriteOutcome::refused;
        if (!done)
            settled.reason = *answer.result;
        co_return settled;
    }
    Logger::warning(QString::fromLatin1(kTag),
                    QStringLiteral("a write got no readable answer (%1); reading back what the server holds").arg(answer.failure));
    if (!holds)
        co_return settled;
    auto looking = look(std::move(holds));
    const std::optional<bool> there = co_await std::move(looking);
    if (!there) {
        Logger::warning(QString::fromLatin1(kTag), QStringLiteral("what the server holds could not be read: the outcome is unknown"));
        co_return settled;
    }
    Logger::info(QString::fromLatin1(kTag), *there ? QStringLiteral("the write is there: it was made") : QStringLiteral("the write is not there"));
    settled.outcome = *there ? WriteOutcome::done : WriteOutcome::refused;
    co_return settled;
}

QCoro::Task<WriteResult> WriteReadBack::run(int member, QString key, Write write, QStringList accepted, Holds holds)
{
    const QString doubt = doubtKey(key);
    if (MemberDoubts::holds(member, doubt)) {
        // The last press may have been carried out: what the server holds decides first.
        auto checking = lookOnce(holds);
        const std::optional<bool> there = co_await std::move(checking);
        WriteResult settled;
        if (!there)
            co_return settled; // still unknown: nothing is sent that could count twice
        if (*there) {
            Logger::info(QString::fromLatin1(kTag), QStringLiteral("the earlier write of %1 is there: nothing is sent again").arg(key));
            MemberDoubts::settle(member, doubt);
            settled.outcome = WriteOutcome::done;
            co_return settled;
        }
        MemberDoubts::settle(member, doubt);
    }
    auto writing = write();
    const WriteAnswer answer = co_await std::move(writing);
    auto settling = settle(answer, std::move(accepted), std::move(holds));
    const WriteResult settled = co_await std::move(settling);
    remember(member, key, settled.outcome);
    co_return settled;
}

QCoro::Task<WriteAnswer> WriteReadBack::answerOf(QCoro::Task<QString> call)
{
    WriteAnswer answer;
    try {
        answer.result = co_await std::move(call);
    } catch (const std::exception &error) {
        answer = WriteAnswer::unreadable(QString::fromUtf8(error.what()));
    }
    co_return answer;
}

bool WriteReadBack::inDoubt(int member, const QString &key)
{
    return MemberDoubts::holds(member, doubtKey(key));
}

void WriteReadBack::remember(int member, const QString &key, WriteOutcome outcome)
{
    if (outcome == WriteOutcome::unknown)
        MemberDoubts::keep(member, doubtKey(key));
    else
        MemberDoubts::settle(member, doubtKey(key));
}

void WriteReadBack::resetForTesting()
{
    MemberDoubts::resetForTesting();
}
