#pragma once

#include "app/apis/api_write_outcome.h"
#include "app/models/write_result.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Settles what became of a write of the member's state: a delete, a like, a subscription, a
// hidden listener, an attendance. An answer that names a result judges it: one of accepted is
// done, another a refusal with that reason. A write whose answer never came (time-out, broken
// connection, unreadable or empty reply) may have been carried out all the same: the server's
// state is read back and decides; a read-back that finds the write not there is read once more
// after kSecondLookMs (a server may carry a write out after its answer's wait), and only then
// is the write taken as not made. When no read-back could be read the outcome stays unknown.
//
// A write run under a key (what it changes: one reply, one song's like) remembers an unknown
// outcome for the member who wrote (MemberDoubts, handed by the caller: a sign-out while the
// write waits files it under its writer still): that member's next write of that key reads
// back first and is not sent again when the server holds it already, nor while the server's
// state cannot be read.
class WriteReadBack
{
public:
    // Whether the server holds what the write makes (true) or still what was there before
    // (false); none, or a throw, when that could not be read.
    using Holds = std::function<QCoro::Task<std::optional<bool>>()>;
    using Write = std::function<QCoro::Task<WriteAnswer>()>;

    static constexpr qint64 kSecondLookMs = kReadBackSecondLookMs;

    WriteReadBack() = delete;

    static QCoro::Task<WriteResult> settle(WriteAnswer answer, QStringList accepted, Holds holds);
    static QCoro::Task<WriteResult> run(int member, QString key, Write write, QStringList accepted, Holds holds);

    // The answer of a call that gives the server's result text and throws when no answer
    // could be read.
    static QCoro::Task<WriteAnswer> answerOf(QCoro::Task<QString> call);

    // Whether member's last write of key ended unknown.
    static bool inDoubt(int member, const QString &key);
    // Keeps member's key in doubt after an unknown outcome, and forgets it after any other.
    static void remember(int member, const QString &key, WriteOutcome outcome);
    // Forgets every doubt of every member.
    static void resetForTesting();
};
