/*
 * Helpers shared by tests: waiting for HTTP traffic to go quiet, making MP3 and JSON data, and
 * recording log output. The wait polls requestsInFlight, which reads Qt's object tree, so a
 * request needs no registration to be seen. LogCapture works through the Logger's process-wide
 * settings and writers, so captures are meant to be alive one at a time.
 */
#include "tests/support/test_helpers.h"

#include "platform/network_access.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QThread>

#include <cmath>

namespace testing_support {

bool requestsInFlight()
{
    // The application's client, and any other of the process (the account package's).
    QList<QNetworkAccessManager *> clients = QCoreApplication::instance()->findChildren<QNetworkAccessManager *>(Qt::FindDirectChildrenOnly);
    // The scan above sees direct children of the application object only; the shared client may
    // live elsewhere, so it is added unless already found.
    if (!clients.contains(&platform::networkAccessManager()))
        clients.append(&platform::networkAccessManager());
    // Replies are a client's children until read; an answered one is finished.
    return std::any_of(clients.cbegin(), clients.cend(), [](const QNetworkAccessManager *client) {
        const auto replies = client->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly);
        return std::any_of(replies.cbegin(), replies.cend(), [](const QNetworkReply *reply) { return !reply->isFinished(); });
    });
}

bool waitForAnswers(const std::function<void()> &turn)
{
    const auto inFlight = [] { return requestsInFlight(); };
    const auto pass = [&] {
        if (turn)
            turn();
        QCoreApplication::processEvents();
    };
    // Two quiet passes in a row: an answer read on one pass may send the next request.
    int quiet = 0;
    return waitUntil([&] {
        pass();
        // Passes that see busy, quiet, busy, quiet, quiet count 0, 1, 0, 1, 2, and only the last
        // ends the wait.
        quiet = inFlight() ? 0 : quiet + 1;
        return quiet >= 2;
    });
}

QByteArray mp3Frames(double ms)
{
    constexpr int kFrameBytes = 417;
    constexpr double kFrameMs = 1152 / 44.1;
    QByteArray frame("\xff\xfb\x90\x64", 4);
    frame.append(QByteArray(kFrameBytes - 4, '\0'));
    // Rounded up to whole frames: 1000 ms / 26.12 ms is 38.3, so 39 frames or 16263 bytes; 0 ms
    // gives an empty array.
    return frame.repeated(static_cast<qsizetype>(std::ceil(ms / kFrameMs)));
}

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
    // The writers hold a pointer to this object, so they must be gone before it is.
    Logger::resetWriters();
    Logger::loggerLevel = m_level;
    Logger::loggingMode = m_mode;
    Logger::showTimestamp = m_timestamp;
}

QString LogCapture::stripStyles(QString text)
{
    // Matches colour and style sequences only, so "\x1b[1;31mError\x1b[0m" becomes "Error".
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

// Counts lines, not occurrences: a line holding the fragment twice adds one.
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
