#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <functional>

namespace testing_support {

// The number of the stand-in's demo member (ID "demo").
inline constexpr int kDemoUserNo = 10001;

// The stand-in servers in a process of their own (headless), for tests that run against
// them. The process is killed when this object goes.
class StandinProcess
{
public:
    StandinProcess() = default;
    ~StandinProcess();
    StandinProcess(const StandinProcess &) = delete;
    StandinProcess &operator=(const StandinProcess &) = delete;

    // Starts the binary, which writes its configuration to configPath; answers whether it
    // said it was ready within timeoutMs.
    bool start(const QString &binary, const QString &configPath, int timeoutMs = 20000);
    // The same with further options of the stand-in (say "--faults", "PATH=hang").
    bool start(const QString &binary, const QString &configPath, const QStringList &options, int timeoutMs = 20000);
    // All it has written to its standard output so far: the lines of its start and its
    // request log.
    const QByteArray &output();
    // The queries of the requests to path in the request log, once at least count of them
    // are there or timeoutMs has passed (see queriesOnceSent).
    QList<QUrlQuery> sentTo(const QString &path, int count = 1, int timeoutMs = 15000);

private:
    QProcess m_process;
    QByteArray m_output;
};

// The query of every request to path that a stand-in's log shows.
inline QList<QUrlQuery> queriesSentTo(const QByteArray &standinLog, const QString &path)
{
    QList<QUrlQuery> queries;
    const QString marker = QStringLiteral(" ") + path + QStringLiteral("?");
    for (const QByteArray &line : standinLog.split('\n')) {
        const QString text = QString::fromUtf8(line);
        const qsizetype at = text.indexOf(marker);
        if (at >= 0)
            queries.append(QUrlQuery(text.mid(at + marker.size())));
    }
    return queries;
}

// The queries of the requests to path in the log that log gives, once at least count of them
// are there or timeoutMs has passed. A request's log line reaches the test through a pipe of
// its own, so it can come after the answer the application acted on.
QList<QUrlQuery> queriesOnceSent(const std::function<QByteArray()> &log, const QString &path, int count, int timeoutMs);

} // namespace testing_support
