#pragma once

#include "app/models/write_outcome.h"

#include <QString>

#include <memory>

// A post whose outcome stayed unknown, as the next press reads it back before it posts again
// (PostReadBack, app/services/post_read_back.h).
struct PostRecheck;

// What became of a post, and the server's reason when it refused it ("" when no answer told).
struct PostOutcome
{
    WriteOutcome outcome = WriteOutcome::unknown;
    QString reason;
    // The id of the entry a read-back found the post as; 0 when none was read back.
    qint64 entryId = 0;
    // Unknown outcomes only: handed to the next post of the same content, which then reads
    // this one back first and is not made again when it is there.
    std::shared_ptr<const PostRecheck> recheck;

    bool done() const { return outcome == WriteOutcome::done; }
    bool unknown() const { return outcome == WriteOutcome::unknown; }
};
