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
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <utility>

namespace apprun {

// No screen and no configuration from the caller's environment, and no NO_COLOR: the log is
// coloured wherever its output is a terminal (see ObservedProcess::start).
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
    ~ObservedProcess()
    {
        stop();
        closeTerminal();
    }
    ObservedProcess(const ObservedProcess &) = delete;
    ObservedProcess &operator=(const ObservedProcess &) = delete;

    // Starts the program with its output (standard output and error) going to a pipe, or,
    // onTerminal, to a pseudo-terminal as in a developer's console (lines as written, without
    // the terminal's carriage returns).
    void start(const QString &program, const QStringList &args, const QProcessEnvironment &env, bool onTerminal = false)
    {
        closeTerminal();
        m_process.setProcessEnvironment(env);
        int terminal = -1;
        if (onTerminal)
            terminal = openTerminal();
        m_process.setChildProcessModifier(terminal < 0 ? std::function<void()>() : std::function<void()>([terminal] {
            ::dup2(terminal, STDOUT_FILENO);
            ::dup2(terminal, STDERR_FILENO);
            ::close(terminal);
        }));
        m_startedAt = nowMs();
        m_process.start(program, args);
        if (terminal >= 0)
            ::close(terminal);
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
        QByteArray more = m_process.readAllStandardOutput();
        if (m_master >= 0) {
            char buffer[4096];
            ssize_t got = 0;
            while ((got = ::read(m_master, buffer, sizeof buffer)) > 0)
                more.append(buffer, got);
            // Every writer gone (the process ended): nothing more comes.
            if ((got == 0 || errno != EAGAIN) && m_terminalReady)
                m_terminalReady->setEnabled(false);
        }
        if (more.isEmpty())
            return;
        m_output.append(more);
        m_arrivals.append({m_output.size(), nowMs()});
    }

    // Opens a pseudo-terminal whose output is read as the process's; answers its other end
    // for the process, or -1 when none could be had.
    int openTerminal()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_master < 0)
            return -1;
        ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
        const char *name = ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0 ? ::ptsname(m_master) : nullptr;
        const int terminal = name ? ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
        if (terminal < 0) {
            closeTerminal();
            return -1;
        }
        termios mode{};
        if (::tcgetattr(terminal, &mode) == 0) {
            mode.c_oflag &= ~tcflag_t(OPOST);
            ::tcsetattr(terminal, TCSANOW, &mode);
        }
        m_terminalReady = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
        QObject::connect(m_terminalReady.get(), &QSocketNotifier::activated, m_terminalReady.get(), [this] { collect(); });
        return terminal;
    }
    void closeTerminal()
    {
        if (m_master < 0)
            return;
        collect();
        m_terminalReady.reset();
        ::close(m_master);
        m_master = -1;
    }

    QProcess m_process;
    int m_master = -1; // the pseudo-terminal the process writes to, when it has one
    std::unique_ptr<QSocketNotifier> m_terminalReady;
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
    // with the extra environment variables and command-line arguments given; its output goes
    // to a terminal when appOnTerminal is set.
    void startApp(const QProcessEnvironment &extra = {}, const QStringList &arguments = {})
    {
        QProcessEnvironment env = headlessEnvironment();
        env.insert(extra);
        env.insert(QStringLiteral("HOME"), home());
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "XDG_CACHE_HOME"})
            env.remove(QString::fromLatin1(name));
        app.start(m_appBinary, QStringList{QStringLiteral("--config"), configPath()} + arguments, env, appOnTerminal);
    }

    void stop()
    {
        app.stop();
        standin.stop();
    }

    ObservedProcess standin;
    ObservedProcess app;
    // The application's output goes to a terminal, as in a developer's console: its log keeps
    // the colours that tell its levels (into a pipe it writes them plain).
    bool appOnTerminal = false;

private:
    QString m_appBinary;
    QString m_standinBinary;
    QTemporaryDir m_dir;
};

} // namespace apprun
