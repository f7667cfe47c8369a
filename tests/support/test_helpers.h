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
#include <optional>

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
