#pragma once

#include "app/models/model_subscribe_prog.h"
#include "app/models/write_outcome.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

class MyDataManager;

namespace toolkit {
class AppContext;
}

// Subscribing to a radio programme and ending the subscription for the signed-in member, as
// the programme's home and the programme tiles do it (each holds one); each screen says what
// it shows. The member's subscriptions follow what the server took, also when the screen that
// asked (and this with it) has gone before the answer came.
class ProgramSubscription
{
public:
    // Reads the personal data from context.
    explicit ProgramSubscription(const toolkit::AppContext &context);
    explicit ProgramSubscription(MyDataManager *myData);

    struct Result
    {
        WriteOutcome outcome = WriteOutcome::unknown;
        // Refused: the server's result text; unknown: what went wrong ("APIErrorType.timeout").
        QString reason;
    };

    // Sends the change of entry's programme on entry's channel. Done when the server took it
    // ("SUC", or "DUP" to a subscription: the member had subscribed before, on another device
    // or before the local list was loaded); the member's list then follows (a subscription
    // goes to its front).
    QCoro::Task<Result> send(ModelSubscribeProg entry, bool subscribe) const;
    // After an unknown outcome: the member's subscriptions read again (every screen that shows
    // the programme follows); whether the programme is subscribed now, none when that read got
    // no answer either.
    QCoro::Task<std::optional<bool>> reread(int pid) const;
    // send, and after an unknown outcome reread at once, for a screen that says nothing of a
    // change that was not taken: what the member's list holds afterwards is the programme's
    // state.
    QCoro::Task<WriteOutcome> change(ModelSubscribeProg entry, bool subscribe) const;

private:
    QPointer<MyDataManager> m_myData;
};
