#pragma once

// The stand-in servers and the application, each run as a process of its own and headless,
// for the tests and benchmarks that run the whole program.

#include "testkit/wait.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <utility>

namespace apprun {

// No screen and no configuration from the caller's environment; the log keeps its colours,
// which tell its levels to whoever reads it here.
inline QProcessEnvironment headlessEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DOD_CONFIG"));
    env.remove(QStringLiteral("NO_COLOR"));
    return env;
}

// The monotonic clock, in ms, shared by every process observed here.
inline qint64 nowMs()
{
    QElapsedTimer clock;
    clock.start();
    return clock.msecsSinceReference();
}

// One process whose output (standard output and error together) is collected as it comes,
// with the time each piece arrived.
class ObservedProcess
{
public:
    ObservedProcess()
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] { collect(); });
    }
    ~ObservedProcess() { stop(); }
    ObservedProcess(const ObservedProcess &) = delete;
    ObservedProcess &operator=(const ObservedProcess &) = delete;

    void start(const QString &program, const QStringList &args, const QProcessEnvironment &env)
    {
        m_process.setProcessEnvironment(env);
        m_startedAt = nowMs();
        m_process.start(program, args);
    }
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(testing_support::scaledLimitMs(5000));
        }
    }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // How the process ended, or why it never ran, for a failure message.
    QString endText() const
    {
        return QStringLiteral("exit code %1, %2").arg(m_process.exitCode()).arg(m_process.errorString());
    }
    qint64 processId() const { return m_process.processId(); }

    const QByteArray &output()
    {
        collect();
        return m_output;
    }
    qint64 startedAt() const { return m_startedAt; }
    // When the text first appeared in the output (nowMs's clock); -1 when not yet.
    qint64 firstSeenAt(const QByteArray &text)
    {
        const qsizetype at = output().indexOf(text);
        if (at < 0)
            return -1;
        for (const auto &[end, ms] : m_arrivals) {
            if (at < end)
                return ms;
        }
        return -1;
    }

private:
    void collect()
    {
        const QByteArray more = m_process.readAllStandardOutput();
        if (more.isEmpty())
            return;
        m_output.append(more);
        m_arrivals.append({m_output.size(), nowMs()});
    }

    QProcess m_process;
    qint64 m_startedAt = 0;
    QByteArray m_output;
    QList<std::pair<qsizetype, qint64>> m_arrivals; // output size after a piece -> its time
};

// A segment request of the live stream the first start plays (channel 0 of the first
// region), as the stand-in logs it.
inline constexpr auto kLiveSegment = "[standin media] GET /vav939/_definst_/vav939.stream/media_";

// The stand-in and the application against it, in a temporary folder that is the
// application's home. Both processes are killed when this goes.
class AppRun
{
public:
    AppRun(QString appBinary, QString standinBinary)
        : m_appBinary(std::move(appBinary))
        , m_standinBinary(std::move(standinBinary))
    {
    }
    ~AppRun() { stop(); }

    QString home() const { return m_dir.path(); }
    QString configPath() const { return m_dir.filePath(QStringLiteral("standin.json")); }

    // Starts the stand-in with these options; answers whether it was ready within timeoutMs.
    bool startStandin(const QStringList &options = {}, int timeoutMs = 20000)
    {
        standin.start(m_standinBinary, QStringList{QStringLiteral("--write-config"), configPath()} + options, headlessEnvironment());
        return testing_support::waitUntil([this] { return standin.output().contains("standin: ready") || !standin.isRunning(); }, timeoutMs)
               && standin.output().contains("standin: ready");
    }

    // Starts the application against the stand-in's configuration, its home folder here,
    // with the extra environment variables and command-line arguments given.
    void startApp(const QProcessEnvironment &extra = {}, const QStringList &arguments = {})
    {
        QProcessEnvironment env = headlessEnvironment();
        env.insert(extra);
        env.insert(QStringLiteral("HOME"), home());
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "XDG_CACHE_HOME"})
            env.remove(QString::fromLatin1(name));
        app.start(m_appBinary, QStringList{QStringLiteral("--config"), configPath()} + arguments, env);
    }

    void stop()
    {
        app.stop();
        standin.stop();
    }

    ObservedProcess standin;
    ObservedProcess app;

private:
    QString m_appBinary;
    QString m_standinBinary;
    QTemporaryDir m_dir;
};

} // namespace apprun
