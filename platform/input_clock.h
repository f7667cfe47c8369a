#pragma once

#include <QtGlobal>

#include <optional>

namespace platform {

// The window system's time of the newest mouse press or release, or key press, this
// process received: the events' own timestamps, not when they were handled. Two taps the
// listener made within the double-click interval are told apart from two taps made further
// apart even when a busy application handles both late, one right after the other.
class InputClock
{
public:
    // When a tap was acted on: the newest input then, and the clock.
    struct Mark
    {
        std::optional<unsigned long> input;
        qint64 atMs = 0; // monotonic
    };

    // Starts watching the application's input (once; needs a QGuiApplication).
    static void watch();
    // The newest input's timestamp in milliseconds, or none while nothing was received.
    static std::optional<unsigned long> latest();
    static Mark mark();
    // Whether input newer than the mark's arrived since it was taken.
    static bool inputSince(const Mark &mark);
    // Whether what happens now is still the tap marked: the second click of its double
    // click. When input arrived since the mark, the input's own times decide; otherwise
    // (a key repeat, a call without input) the clock does.
    static bool withinDoubleClick(const Mark &mark);
};

} // namespace platform
