#pragma once

#include "toolkit/animation_ticker.h"

#include <functional>

namespace toolkit {

// One route's transition value: 0 is fully away, 1 fully shown. run() moves it linearly in
// time from where it stands to a target on the animation ticker; the route maps the value
// to its own curve, position and opacity.
class RouteTransition
{
public:
    using Apply = std::function<void(double value)>;

    double value() const { return m_value; }
    bool isRunning() const { return m_running; }

    // Jumps to value at once (no frames).
    void set(double value, const Apply &apply);
    // Moves to target over durationMs (scaled by the distance left); done runs after the
    // last frame. A duration of 0 jumps.
    void run(double target, int durationMs, Apply apply, std::function<void()> done);
    void stop();

private:
    void frame();

    double m_value = 0.0;
    double m_from = 0.0;
    double m_target = 0.0;
    qint64 m_startMs = 0;
    qint64 m_spanMs = 0;
    bool m_running = false;
    Apply m_apply;
    std::function<void()> m_done;
    AnimationTicker::Handle m_frames;
};

} // namespace toolkit
