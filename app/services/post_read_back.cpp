#include "app/services/post_read_back.h"

#include "app/utils/logger.h"

#include <exception>

namespace {

constexpr auto kTag = "PostReadBack";

} // namespace

bool PostReadBack::holds(const QList<PostedEntry> &entries, const PostedEntry &sent, const QList<qint64> &known)
{
    const QString text = sent.text.trimmed();
    for (const PostedEntry &entry : entries) {
        if (sent.id != 0) {
            if (entry.id == sent.id)
                return entry.userNo == sent.userNo && entry.text.trimmed() == text;
            continue;
        }
        if (entry.userNo != sent.userNo || known.contains(entry.id))
            continue;
        return entry.text.trimmed() == text;
    }
    return false;
}

QCoro::Task<PostOutcome> PostReadBack::settle(WriteAnswer answer, PostedEntry sent, QList<qint64> known, ReadBack readBack)
{
    // An empty result tells nothing either: it is what a reply without its result reads as.
    PostOutcome settled;
    if (answer.answered() && !answer.result->isEmpty()) {
        const bool done = *answer.result == QLatin1String("SUC");
        settled.outcome = done ? WriteOutcome::done : WriteOutcome::refused;
        if (!done)
            settled.reason = *answer.result;
        co_return settled;
    }
    Logger::warning(QString::fromLatin1(kTag), QStringLiteral("a post got no readable answer (%1); reading back what the server holds").arg(answer.failure));
    // Awaited into a variable declared before the try (see the README on coroutine shapes).
    QList<PostedEntry> entries;
    bool read = false;
    try {
        auto reading = readBack();
        entries = co_await std::move(reading);
        read = true;
    } catch (const std::exception &error) {
        Logger::warning(QString::fromLatin1(kTag), QStringLiteral("the read-back failed too: ") + QString::fromUtf8(error.what()));
    }
    if (!read)
        co_return settled;
    const bool there = holds(entries, sent, known);
    Logger::info(QString::fromLatin1(kTag), there ? QStringLiteral("the post is there: it was made") : QStringLiteral("the post is not there"));
    settled.outcome = there ? WriteOutcome::done : WriteOutcome::refused;
    co_return settled;
}
