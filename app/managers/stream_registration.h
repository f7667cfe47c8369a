#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

// A service's registration of its live streams with the real-time schedulers. A scheduler
// adds an item only once its running tick is over, and until then does not list it: an
// addition still waiting counts as made, so a service asked again on every change of the
// player registers once. A removal while an addition waits takes the streams out again as
// soon as the addition has landed.
class StreamRegistration
{
public:
    // removeStreams takes the service's streams out of the schedulers; it is never called
    // once this object is gone.
    explicit StreamRegistration(std::function<void()> removeStreams);
    ~StreamRegistration();
    StreamRegistration(const StreamRegistration &) = delete;
    StreamRegistration &operator=(const StreamRegistration &) = delete;

    // Follows an addition already started (not waited for); the tag names its failures.
    void add(QCoro::Task<void> adding, const QString &tag);
    // Takes the streams out now, and again when an addition still waiting lands.
    void remove();
    // An addition made since the last removal still waits for its scheduler.
    bool isPending() const { return m_state->wanted && m_state->pending > 0; }

private:
    struct State
    {
        bool wanted = false;
        int pending = 0;
        std::function<void()> removeStreams;
    };
    static QCoro::Task<void> follow(std::shared_ptr<State> state, QCoro::Task<void> adding);

    std::shared_ptr<State> m_state;
};
