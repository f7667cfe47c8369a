#pragma once

#include "app/models/model_podcast_program.h"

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
    // Subscribes (on) or ends the subscription; true when the change was made. A failed call
    // answers false.
    QCoro::Task<bool> setSubscribed(ModelPodcastProgram program, bool on) const;

private:
    QPointer<MyDataManager> m_myData;
};
