#pragma once

#include "app/apis/api_write_outcome.h"
#include "app/models/model_poll.h"

#include <QCoroTask>

#include <optional>

class MyDataManager;

// What the live poll asks of the server: the poll's current counts and the listener's vote.
class LivePollController
{
public:
    LivePollController() = delete;

    // The current counts of the poll on channel; none when the call failed.
    static QCoro::Task<std::optional<ModelPoll>> counts(int channel);
    // Votes choice in pollID (previous: the listener's earlier choice, which the server takes
    // back). Any answer counts the vote (the answer is not examined), and myData, which
    // outlives the dialog, records it; without an answer the vote may have been counted or
    // not (unknown), and nothing is recorded.
    static QCoro::Task<WriteOutcome> vote(MyDataManager *myData, int pollID, int choice, std::optional<int> previous);
};
