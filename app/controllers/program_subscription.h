#pragma once

#include "app/models/model_subscribe_prog.h"
#include "app/models/write_result.h"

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

    // What became of a change, with the server's reason when it refused it.
    using Result = WriteResult;

    // Sends the change of entry's programme on entry's channel and settles what became of it
    // (WriteReadBack). Done when the server took it ("SUC", or "DUP" to a subscription: the
    // member had subscribed before, on another device or before the local list was loaded),
    // or, when no readable answer came, when the member's subscriptions read again hold the
    // change; the member's list then follows (a subscription goes to its front). Unknown when
    // neither could be read: the next change of the programme reads them before it sends.
    QCoro::Task<Result> send(ModelSubscribeProg entry, bool subscribe) const;
    // The member's subscriptions read again (every screen that shows the programme follows);
    // whether the programme is subscribed now, none when that read got no answer.
    QCoro::Task<std::optional<bool>> reread(int pid) const;
    // send, for a screen that says nothing of a change that was not taken: what the member's
    // list holds afterwards is the programme's state.
    QCoro::Task<WriteOutcome> change(ModelSubscribeProg entry, bool subscribe) const;

private:
    QPointer<MyDataManager> m_myData;
};
