#pragma once

#include "app/models/model_podcast_program.h"
#include "app/models/write_outcome.h"

#include <QCoroTask>
#include <QPointer>

class MyDataManager;

namespace toolkit {
class AppContext;
}

// A podcast programme row's subscription: read from the listener's subscriptions and changed
// through the server.
class TilePodcastProgramController
{
public:
    // Reads the personal data (required) from context.
    explicit TilePodcastProgramController(const toolkit::AppContext &context);

    MyDataManager &myData() const;
    bool isSubscribed(int progID) const;
    // Subscribes (on) or ends the subscription: what became of it (done also when its answer
    // was lost but the member's subscriptions read again hold it; unknown when neither told).
    QCoro::Task<WriteOutcome> setSubscribed(ModelPodcastProgram program, bool on) const;

private:
    QPointer<MyDataManager> m_myData;
};
