#pragma once

#include "app/models/write_outcome.h"

#include <QString>

// What became of a post, and the server's reason when it refused it ("" when no answer told).
struct PostOutcome
{
    WriteOutcome outcome = WriteOutcome::unknown;
    QString reason;

    bool done() const { return outcome == WriteOutcome::done; }
};
