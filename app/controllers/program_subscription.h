#pragma once

#include "app/apis/api_write_outcome.h"
#include "app/models/model_subscribe_prog.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class MyDataManager;

// Subscribing to a radio programme and ending the subscription for the signed-in member, as
// the programme's home and the programme tiles do it; each screen says what it shows.
class ProgramSubscription
{
public:
    ProgramSubscription() = delete;

    struct Result
    {
        WriteOutcome outcome = WriteOutcome::unknown;
        // Refused: the server's result text; unknown: what went wrong ("APIErrorType.timeout").
        QString reason;
    };

    // Sends the change of entry's programme on entry's channel. Done when the server took it
    // ("SUC", or "DUP" to a subscription: the member had subscribed before, on another device
    // or before the local list was loaded); myData's list then follows (a subscription goes
    // to its front), also when the screen that asked has gone.
    static QCoro::Task<Result> send(MyDataManager *myData, ModelSubscribeProg entry, bool subscribe);
    // After an unknown outcome: the member's subscriptions read again into myData (every
    // screen that shows the programme follows); whether the programme is subscribed now, none
    // when that read got no answer either.
    static QCoro::Task<std::optional<bool>> reread(MyDataManager *myData, int pid);
    // send, and after an unknown outcome reread at once, for a screen that says nothing of a
    // change that was not taken: what myData holds afterwards is the programme's state.
    static QCoro::Task<WriteOutcome> change(MyDataManager *myData, ModelSubscribeProg entry, bool subscribe);
};
