#pragma once

#include "app/models/model_poll.h"
#include "app/models/model_vav_event.h"
#include "app/models/write_outcome.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The listeners' events and the live polls on air.
class EventService
{
public:
    EventService() = delete;

    // Every event; throws when the call failed.
    static QCoro::Task<QList<ModelVavEvent>> events();
    // The current counts of the poll on channel; throws when the call failed.
    static QCoro::Task<ModelPoll> pollCounts(int channel);
    // Votes choice in poll pollID (previous: the listener's earlier choice, which the server
    // takes back): the reply's "Result" ("" when it names none), none when no readable answer
    // came.
    static QCoro::Task<WriteAnswer> vote(qint64 pollID, int choice, std::optional<int> previous, int userNo);
};
