#include "platform/app_control.h"

#include "toolkit/log_sink.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace platform {

namespace {

constexpr auto kTag = "AppControl";

IAppControl *g_installedControl = nullptr;

// The program and its arguments for a restart in place, kept when it was asked for.
struct InPlaceRestart
{
    QByteArray program;
    QList<QByteArray> arguments; // the program's name first
};
std::optional<InPlaceRestart> g_inPlace;

bool restartInPlaceWanted()
{
    return qEnvironmentVariable(ProcessAppControl::kRestartInPlace) == QLatin1String("1");
}

// What this instance has open (sockets to the servers, the display, files) is not handed to
// the next: it would hold them for the rest of its run.
void closeOnExec()
{
    DIR *open = ::opendir("/proc/self/fd");
    if (!open)
        return;
    const int own = ::dirfd(open);
    while (const dirent *entry = ::readdir(open)) {
        char *end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd <= 2 || fd == own)
            continue;
        const int flags = ::fcntl(int(fd), F_GETFD);
        if (flags >= 0)
            ::fcntl(int(fd), F_SETFD, flags | FD_CLOEXEC);
    }
    ::closedir(open);
}

} // namespace

void ProcessAppControl::restart()
{
    // The new instance gets this one's arguments (the configuration among them).
    const QString program = QCoreApplication::applicationFilePath();
    if (restartInPlaceWanted()) {
        // Checked before this instance ends: ending it would leave the listener with nothing.
        if (!QFileInfo(program).isExecutable()) {
            toolkit::log(toolkit::LogLevel::Error, kTag, QStringLiteral("the application could not be started again: ") + program);
            return;
        }
        InPlaceRestart restart{QFile::encodeName(program), {}};
        for (const QString &argument : QCoreApplication::arguments())
            restart.arguments.append(argument.toLocal8Bit());
        g_inPlace = std::move(restart);
        toolkit::log(toolkit::LogLevel::Info, kTag, QStringLiteral("restarting in this process once the application has ended"));
        quit();
        return;
    }
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!QProcess::startDetached(program, arguments)) {
        // This instance stays: ending it would leave the listener with nothing.
        toolkit::log(toolkit::LogLevel::Error, kTag, QStringLiteral("the application could not be started again"));
        return;
    }
    quit();
}

void ProcessAppControl::quit()
{
    QCoreApplication::quit();
}

void restartInPlaceIfAsked()
{
    if (!g_inPlace)
        return;
    std::vector<char *> argv;
    for (QByteArray &argument : g_inPlace->arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    closeOnExec();
    ::execv(g_inPlace->program.constData(), argv.data());
    // Only on failure.
    toolkit::log(toolkit::LogLevel::Error, kTag,
                 QStringLiteral("the application could not be started again: ") + QString::fromLocal8Bit(std::strerror(errno)));
    g_inPlace.reset();
}

IAppControl &appControl()
{
    if (g_installedControl)
        return *g_installedControl;
    static ProcessAppControl control;
    return control;
}

void installAppControl(IAppControl *control)
{
    g_installedControl = control;
}

} // namespace platform
