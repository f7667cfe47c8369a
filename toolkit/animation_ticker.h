#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>
#include <utility>

namespace toolkit {

// Drives transitions frame by frame. The toolkit sits below the platform layer, so the
// clock behind the frames is a seam: by default frames come from a Qt timer on the machine's
// monotonic time; the platform layer installs one on its scheduler and monotonic clock so
// that tests run transitions on virtual time.
class AnimationTicker
{
public:
    static constexpr int kFrameMs = 16;

    // Stops its frames when destroyed or stopped.
    class Handle
    {
    public:
        Handle() = default;
        explicit Handle(std::function<void()> stop)
            : m_stop(std::move(stop))
        {
        }
        Handle(const Handle &) = delete;
        Handle &operator=(const Handle &) = delete;
        Handle(Handle &&other) noexcept
            : m_stop(std::exchange(other.m_stop, nullptr))
        {
        }
        Handle &operator=(Handle &&other) noexcept
        {
            if (this != &other) {
                stop();
                m_stop = std::exchange(other.m_stop, nullptr);
            }
            return *this;
        }
        ~Handle() { stop(); }

        void stop()
        {
            if (auto fn = std::exchange(m_stop, nullptr))
                fn();
        }

    private:
        std::function<void()> m_stop;
    };

    virtual ~AnimationTicker() = default;

    // Milliseconds on the ticker's own monotonic time line.
    virtual qint64 nowMs() const = 0;
    // Calls onFrame about every kFrameMs until the handle goes.
    virtual Handle everyFrame(std::function<void()> onFrame) = 0;
};

AnimationTicker &animationTicker();
// nullptr restores the wall-time default.
void setAnimationTicker(std::shared_ptr<AnimationTicker> ticker);

} // namespace toolkit
