/*
 * Drives one value towards a target by elapsed time rather than by counting frames, so late frames
 * do not lengthen the move. Each set or run first stops the move under way, and a new run starts
 * from the value reached so far.
 */
#include "toolkit/route_transition.h"

#include <algorithm>
#include <cmath>

namespace toolkit {

void RouteTransition::set(double value, const Apply &apply)
{
    stop();
    m_value = value;
    if (apply)
        apply(m_value);
}

void RouteTransition::run(double target, int durationMs, Apply apply, std::function<void()> done)
{
    stop();
    m_from = m_value;
    m_target = target;
    m_apply = std::move(apply);
    m_done = std::move(done);
    // Keeps the speed constant for partial moves: from 0.25 to 1 with 300 ms gives 225 ms. Already
    // at the target gives 0 and finishes at once.
    m_spanMs = static_cast<qint64>(std::llround(durationMs * std::abs(target - m_value)));
    if (m_spanMs <= 0) {
        m_value = target;
        if (m_apply)
            m_apply(m_value);
        // Emptied before the call, so a done that starts another run does not lose the new
        // callback.
        if (auto finished = std::exchange(m_done, nullptr))
            finished();
        return;
    }
    m_running = true;
    m_startMs = animationTicker().nowMs();
    if (m_apply)
        m_apply(m_value);
    m_frames = animationTicker().everyFrame([this] { frame(); });
}

void RouteTransition::stop()
{
    m_running = false;
    m_frames.stop();
    // An interrupted move never calls its done.
    m_done = nullptr;
}

void RouteTransition::frame()
{
    if (!m_running)
        return;
    const qint64 elapsed = animationTicker().nowMs() - m_startMs;
    // The clamp makes a late last frame land on the target instead of past it.
    const double t = std::clamp(static_cast<double>(elapsed) / static_cast<double>(m_spanMs), 0.0, 1.0);
    m_value = m_from + (m_target - m_from) * t;
    if (m_apply)
        m_apply(m_value);
    if (t < 1.0)
        return;
    m_running = false;
    m_frames.stop();
    // done may destroy the route that owns this transition: nothing is touched after it.
    if (auto finished = std::exchange(m_done, nullptr))
        finished();
}

} // namespace toolkit
