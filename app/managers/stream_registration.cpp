/*
 * Tracks additions of live streams that finish later and removes the streams again if they are no
 * longer wanted by then. The state is shared with the running coroutine, so it outlives this
 * object.
 */
#include "app/managers/stream_registration.h"

#include "toolkit/fire_and_forget.h"

#include <exception>

StreamRegistration::StreamRegistration(std::function<void()> removeStreams)
    : m_state(std::make_shared<State>())
{
    m_state->removeStreams = std::move(removeStreams);
}

StreamRegistration::~StreamRegistration()
{
    // An addition landing later must not reach the service that is going.
    m_state->removeStreams = nullptr;
}

void StreamRegistration::add(QCoro::Task<void> adding, const QString &tag)
{
    m_state->wanted = true;
    ++m_state->pending;
    toolkit::fireAndForget(follow(m_state, std::move(adding)), tag);
}

void StreamRegistration::remove()
{
    m_state->wanted = false;
    if (m_state->removeStreams)
        m_state->removeStreams();
}

QCoro::Task<void> StreamRegistration::follow(std::shared_ptr<State> state, QCoro::Task<void> adding)
{
    // Held back so that a failed addition still lowers the count and honours a waiting removal,
    // then rethrown to reach fireAndForget().
    std::exception_ptr error;
    try {
        co_await std::move(adding);
    } catch (...) {
        error = std::current_exception();
    }
    --state->pending;
    if (!state->wanted && state->removeStreams)
        state->removeStreams();
    if (error)
        std::rethrow_exception(error);
}
