#include "tests/support/standin_process.h"

#include "tests/support/test_helpers.h"

#include <QProcessEnvironment>

namespace testing_support {

StandinProcess::~StandinProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(scaledLimitMs(5000));
    }
}

bool StandinProcess::start(const QString &binary, const QString &configPath, int timeoutMs)
{
    return start(binary, configPath, {}, timeoutMs);
}

bool StandinProcess::start(const QString &binary, const QString &configPath, const QStringList &options, int timeoutMs)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_process.setProcessEnvironment(env);
    m_process.start(binary, QStringList{QStringLiteral("--write-config"), configPath} + options);
    return waitUntil([&] { return output().contains("standin: ready"); }, timeoutMs);
}

const QByteArray &StandinProcess::output()
{
    m_output.append(m_process.readAllStandardOutput());
    return m_output;
}

QList<QUrlQuery> StandinProcess::sentTo(const QString &path, int count, int timeoutMs)
{
    return queriesOnceSent([this] { return output(); }, path, count, timeoutMs);
}

QList<QUrlQuery> queriesOnceSent(const std::function<QByteArray()> &log, const QString &path, int count, int timeoutMs)
{
    QList<QUrlQuery> queries;
    waitUntil(
        [&] {
            queries = queriesSentTo(log(), path);
            return queries.size() >= count;
        },
        timeoutMs);
    return queries;
}

} // namespace testing_support
