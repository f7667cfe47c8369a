#pragma once

#include "app/models/write_outcome.h"

#include <QString>

// What became of a write of the member's state (a delete, a like, a subscription, a vote, a
// report, an attendance), once its answer told, or without one a read-back of what the server
// holds. reason: the server's reason for a refusal; "" when the write was found not carried
// out after no answer came.
// Told when showing a hidden listener again was refused or found not made.
inline constexpr auto kUnblockFailedText = "차단 해제에 실패하였습니다. 잠시 후 다시 시도해 주십시오.";

struct WriteResult
{
    WriteOutcome outcome = WriteOutcome::unknown;
    QString reason;

    bool done() const { return outcome == WriteOutcome::done; }

    // What a screen tells of a write that was not done: failed, with "\n사유: " and the
    // server's reason when it gave one; unsure when neither the answer nor a read-back told.
    QString told(const QString &failed, const QString &unsure = QString::fromUtf8(kUnsureWriteText)) const
    {
        if (outcome == WriteOutcome::unknown)
            return unsure;
        return reason.isEmpty() ? failed : failed + QStringLiteral("\n사유: ") + reason;
    }
};
