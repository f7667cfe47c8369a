#include "tests/support/test_helpers.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QThread>

namespace testing_support {

QJsonObject jsonObject(const char *json)
{
    return QJsonDocument::fromJson(json).object();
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
