// g++ 12.2 miscompiles three coroutine shapes: an aggregate built in place in a full
// expression that holds a co_await is destroyed twice, a co_await in the condition of an
// if, switch or loop corrupts a coroutine without local variables once the call suspends,
// and a coroutine that awaits a temporary task in a try block and returns both from the
// block and from its handler loses its result. These are the shapes the code uses in their place; each runs once completing at
// once and once suspended, and every value it makes must be destroyed exactly once.
#include "tests/support/test_helpers.h"
#include "toolkit/async_lock.h"
#include "toolkit/completer.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

using testing_support::runTask;

namespace {

int made = 0;
int gone = 0;

// A value with a destructor; not an aggregate.
class Counted
{
public:
    explicit Counted(int value)
        : m_value(std::make_shared<int>(value))
    {
        ++made;
    }
    Counted(const Counted &other)
        : m_value(other.m_value)
    {
        ++made;
    }
    Counted(Counted &&other) noexcept
        : m_value(std::move(other.m_value))
    {
        ++made;
    }
    Counted &operator=(const Counted &) = delete;
    ~Counted() { ++gone; }

    int value() const { return m_value ? *m_value : -1; }

private:
    std::shared_ptr<int> m_value;
};

// An aggregate: always built in a statement of its own.
struct Request
{
    Counted what;
    QString name;
};

// Completed before a case starts (nothing suspends) or after it has started.
toolkit::Completer<void> gate;

QCoro::Task<int> valueOf(Counted counted, QString text)
{
    co_await gate;
    co_return text.isEmpty() ? 0 : counted.value();
}

QCoro::Task<int> valueOfRequest(const Request &request)
{
    co_await gate;
    co_return request.what.value();
}

QCoro::Task<bool> isOne(int value)
{
    co_await gate;
    co_return value == 1;
}

QCoro::Task<int> initialised()
{
    const int value = co_await valueOf(Counted(1), QStringLiteral("a"));
    co_return value;
}

QCoro::Task<int> assigned()
{
    int value = 0;
    value = co_await valueOf(Counted(1), QStringLiteral("a"));
    co_return value;
}

QCoro::Task<int> returned()
{
    co_return co_await valueOf(Counted(1), QStringLiteral("a"));
}

QCoro::Task<int> discardedThenCounted()
{
    co_await valueOf(Counted(1), QStringLiteral("a"));
    co_return 1;
}

QCoro::Task<int> awaitedBeforeTheCondition()
{
    const bool one = co_await isOne(1);
    if (!one)
        co_return 0;
    co_return 1;
}

QCoro::Task<int> namedTaskInTheCondition()
{
    auto checking = isOne(1);
    if (co_await std::move(checking))
        co_return 1;
    co_return 0;
}

QCoro::Task<int> namedTaskInASwitch()
{
    auto reading = valueOf(Counted(1), QStringLiteral("a"));
    switch (co_await std::move(reading)) {
    case 1: co_return 1;
    default: co_return 0;
    }
}

QCoro::Task<int> aggregateBuiltFirst()
{
    const Request request{Counted(1), QStringLiteral("a")};
    co_return co_await valueOfRequest(request);
}

QCoro::Task<int> completerValue()
{
    toolkit::Completer<Counted> completer;
    auto waiting = completer.future();
    co_await gate;
    completer.complete(Counted(1));
    const Counted value = co_await std::move(waiting);
    const Counted again = co_await completer;
    co_return value.value() == 1 && again.value() == 1 ? 1 : 0;
}

QCoro::Task<int> lockedTwice()
{
    toolkit::AsyncLock lock;
    auto first = lock.lock();
    toolkit::AsyncLock::Guard held = co_await std::move(first);
    auto second = lock.lock(); // waits for the guard
    co_await gate;
    held.unlock();
    const toolkit::AsyncLock::Guard next = co_await std::move(second);
    co_return next.ownsLock() && lock.isLocked() ? 1 : 0;
}

QCoro::Task<int> throwingWhen(bool fail)
{
    co_await gate;
    if (fail)
        throw std::runtime_error("no readable answer");
    co_return 1;
}

// Awaited into a variable inside the try; nothing returns from the try or its handler.
QCoro::Task<int> caughtThenReturned()
{
    std::optional<int> value;
    try {
        value = co_await throwingWhen(false);
    } catch (const std::runtime_error &) {
    }
    bool caught = false;
    auto failing = throwingWhen(true);
    try {
        value = co_await std::move(failing);
    } catch (const std::runtime_error &) {
        caught = true;
    }
    co_return value == 1 && caught ? 1 : 0;
}

TEST(AwaitShapes, TheShapesInUseResumeRightAndDestroyEachValueOnce)
{
    const std::pair<const char *, QCoro::Task<int> (*)()> cases[] = {
        {"const int v = co_await f(Counted(1), text)", initialised},
        {"v = co_await f(...)", assigned},
        {"co_return co_await f(...)", returned},
        {"co_await f(...);", discardedThenCounted},
        {"the value awaited before the if", awaitedBeforeTheCondition},
        {"a named task awaited in the if", namedTaskInTheCondition},
        {"a named task awaited in the switch", namedTaskInASwitch},
        {"an aggregate built in its own statement", aggregateBuiltFirst},
        {"a completer's value", completerValue},
        {"a lock taken while held", lockedTwice},
        {"awaited in a try, returned after it", caughtThenReturned},
    };
    for (const auto &[name, shape] : cases) {
        for (const bool suspends : {false, true}) {
            SCOPED_TRACE(std::string(name) + (suspends ? ", suspended" : ", at once"));
            made = gone = 0;
            gate = toolkit::Completer<void>();
            if (!suspends)
                gate.complete();
            auto running = shape();
            EXPECT_EQ(running.isReady(), !suspends);
            if (suspends)
                gate.complete();
            EXPECT_EQ(runTask(std::move(running)), 1);
            EXPECT_EQ(made, gone);
        }
    }
}

} // namespace
