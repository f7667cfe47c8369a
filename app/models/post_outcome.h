#pragma once

#include "app/models/write_outcome.h"

#include <QString>

// What became of a post, and the server's reason when it refused it ("" when no answer told).
struct PostOutcome
{
    WriteOutcome outcome = WriteOutcome::unknown;
    QString reason;
    // The id of the entry a read-back found the post as; 0 when none was read back.
    qint64 entryId = 0;

    bool done() const { return outcome == WriteOutcome::done; }
    bool unknown() const { return outcome == WriteOutcome::unknown; }
};
