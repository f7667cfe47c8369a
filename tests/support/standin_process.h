#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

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

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace testing_support
