#include "tests/support/test_helpers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

namespace testing_support {

namespace {
// A sanitizer build on a loaded machine runs several times slower: scripts/test --sanitize
// sets DOD_TEST_WAIT_SCALE so real-time waits stay patient enough there.
int waitScale()
{
    static const int scale = std::max(1, qEnvironmentVariableIntValue("DOD_TEST_WAIT_SCALE"));
    return scale;
}
} // namespace

int scaledWaitMs(int ms)
{
    return ms * waitScale();
}

QJsonObject jsonObject(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

bool waitUntil(const std::function<bool()> &pred, int timeoutMs)
{
    timeoutMs = scaledWaitMs(timeoutMs);
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

LogCapture::LogCapture()
    : m_level(Logger::loggerLevel)
    , m_mode(Logger::loggingMode)
    , m_timestamp(Logger::showTimestamp)
{
    Logger::loggerLevel = LoggingLevel::Debug;
    Logger::loggingMode = LoggingMode::Debug;
    Logger::showTimestamp = false;
    Logger::setWriters([this](const QString &line) { lines.append(line); },
                       [this](const QString &name, const QString &message) { lines.append(name + QStringLiteral(": ") + message); });
}

LogCapture::~LogCapture()
{
    Logger::resetWriters();
    Logger::loggerLevel = m_level;
    Logger::loggingMode = m_mode;
    Logger::showTimestamp = m_timestamp;
}

QString LogCapture::stripStyles(QString text)
{
    static const QRegularExpression sgr(QStringLiteral("\x1b\\[[0-9;]*m"));
    return text.remove(sgr);
}

QStringList LogCapture::plainLines() const
{
    QStringList out;
    for (const QString &line : lines)
        out.append(stripStyles(line));
    return out;
}

bool LogCapture::contains(const QString &fragment) const
{
    return count(fragment) > 0;
}

int LogCapture::count(const QString &fragment) const
{
    int n = 0;
    for (const QString &line : plainLines()) {
        if (line.contains(fragment))
            ++n;
    }
    return n;
}

} // namespace testing_support
