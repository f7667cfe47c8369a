#pragma once

#include "app/models/model_podcast_program.h"
#include "app/models/write_outcome.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QPointer>

class MyDataManager;

namespace toolkit {
class AppContext;
}

// A podcast programme row's subscription: whether the listener subscribes to the row's
// programme (the member's subscriptions, followed while the row lives, so that a change made
// on another screen shows at once) and the change through the server.
class TilePodcastProgramController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    // Reads the personal data (required) from context.
    TilePodcastProgramController(const toolkit::AppContext &context, ModelPodcastProgram program, QObject *parent = nullptr);

    const ModelPodcastProgram &program() const { return m_program; }
    bool isSubscribed() const;
    // Subscribes (on) or ends the subscription: what became of it (done also when its answer
    // was lost but the member's subscriptions read again hold it; unknown when neither told).
    // Reads nothing of this after it was sent: the row may go meanwhile.
    QCoro::Task<WriteOutcome> setSubscribed(bool on) const;
    // The change itself, for any page of the programme: what became of it (myData's list
    // follows a change that was made).
    static QCoro::Task<WriteOutcome> sendSubscription(ModelPodcastProgram program, bool on, MyDataManager &myData);

Q_SIGNALS:
    // The programme's subscription as the listener's data holds it, told whenever the
    // subscribed podcasts change (here, on another screen, or the list read anew).
    void subscriptionChanged(bool subscribed);

private:
    QPointer<MyDataManager> m_myData;
    ModelPodcastProgram m_program;
};
