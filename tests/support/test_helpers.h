#pragma once

#include "app/utils/logger.h"
#include "testkit/wait.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace testing_support {

// Runs a task to its end on a nested event loop and returns its result; an exception of
// the task is rethrown here. (QCoro::waitFor alone never returns when the task throws.)
template<typename T>
T runTask(QCoro::Task<T> task)
{
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor([](QCoro::Task<T> inner, std::exception_ptr &err) -> QCoro::Task<void> {
            try {
                co_await std::move(inner);
            } catch (...) {
                err = std::current_exception();
            }
        }(std::move(task), error));
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        QCoro::waitFor([](QCoro::Task<T> inner, std::optional<T> &out, std::exception_ptr &err) -> QCoro::Task<void> {
            try {
                out.emplace(co_await std::move(inner));
            } catch (...) {
                err = std::current_exception();
            }
        }(std::move(task), result, error));
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}

// Waits, with a scaled limit, until every request of the application's HTTP client has
// been answered and its answer read, running `turn` (a settle of the test's virtual time,
// say) on each pass. For steps that send requests whose outcome the test then reads: a
// fixed wait would pass only on a machine fast enough.
bool waitForAnswers(const std::function<void()> &turn = {});

// Whether a request of the application's HTTP client is still unanswered.
bool requestsInFlight();

// Runs a task to its end while the test's virtual time moves on: advance (a step of that time)
// runs on each pass while no request is in flight, so that the task's waits on the scheduler
// (a read-back's second look) pass, and never while an answer is on its way. An exception of
// the task is rethrown here.
template<typename T>
T runTaskAdvancing(QCoro::Task<T> task, const std::function<void()> &advance)
{
    auto out = std::make_shared<std::optional<T>>();
    auto error = std::make_shared<std::exception_ptr>();
    auto done = std::make_shared<bool>(false);
    auto running = [](QCoro::Task<T> inner, std::shared_ptr<std::optional<T>> result, std::shared_ptr<std::exception_ptr> err,
                      std::shared_ptr<bool> finished) -> QCoro::Task<void> {
        try {
            result->emplace(co_await std::move(inner));
        } catch (...) {
            *err = std::current_exception();
        }
        *finished = true;
    }(std::move(task), out, error, done);
    const bool ended = waitUntil([&] {
        if (!*done && !requestsInFlight())
            advance();
        return *done;
    });
    if (!ended)
        throw std::runtime_error("the task did not end");
    QCoro::waitFor(std::move(running));
    if (*error)
        std::rethrow_exception(*error);
    return std::move(**out);
}

// MPEG-1 layer III frames, 128 kbit/s at 44.1 kHz (417 bytes and 1152 / 44.1 ms each), that
// play for at least ms: what a recording writes.
QByteArray mp3Frames(double ms);

// The object of a JSON text (empty when the text holds none).
QJsonObject jsonObject(const char *json);

// Captures every Logger line for one test (level Debug, console form, no time stamps) and
// restores the previous settings at the end.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines;
    // The lines with their ANSI styles removed.
    QStringList plainLines() const;
    bool contains(const QString &fragment) const;
    int count(const QString &fragment) const;
    void clear() { lines.clear(); }

    static QString stripStyles(QString text);

private:
    LoggingLevel m_level;
    LoggingMode m_mode;
    bool m_timestamp;
};

} // namespace testing_support
