#include "platform/url_launcher.h"

#include "platform/program_run.h"
#include "platform/web_address.h"
#include "toolkit/log_sink.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace platform {

namespace {

constexpr auto kTag = "UrlLauncher";
IUrlLauncher *g_installedLauncher = nullptr;

} // namespace

bool IUrlLauncher::canLaunch(const QUrl &url) const
{
    return isWebAddress(url);
}

bool IUrlLauncher::canOpenStartupAppsSettings() const
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

bool IUrlLauncher::openStartupAppsSettings()
{
    return canOpenStartupAppsSettings() && QDesktopServices::openUrl(QUrl(QString::fromLatin1(kStartupAppsSettings)));
}

bool IUrlLauncher::openLocalFolder(const QString &absolutePath)
{
    const QFileInfo folder(absolutePath);
    if (!folder.isAbsolute() || !folder.isDir())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolutePath));
}

bool DesktopUrlLauncher::launch(const QUrl &url)
{
    return canLaunch(url) && QDesktopServices::openUrl(url);
}

DesktopUrlLauncher::DesktopUrlLauncher(QString opener)
    : m_opener(std::move(opener))
{
}

QCoro::Task<bool> DesktopUrlLauncher::openLocalFile(QString absolutePath)
{
    if (!QFileInfo(absolutePath).isAbsolute() || !QFileInfo(absolutePath).isFile())
        co_return false;
    // The desktop services only say that the opener was started; its exit status says
    // whether it found a program for the file ("no method available for opening ...").
    QProcess opener;
    opener.setProcessChannelMode(QProcess::ForwardedChannels); // its complaints go to the application's log
    opener.setStandardInputFile(QProcess::nullDevice());
    opener.setProgram(m_opener);
    opener.setArguments({absolutePath}); // one argument; no shell sees it
    // Some openers wait for the program they started; the window goes on meanwhile. An opener
    // that is not installed fails at once.
    const ProgramRun run = co_await runProgram(opener);
    if (!run.started)
        toolkit::log(toolkit::LogLevel::Warning, kTag, QStringLiteral("cannot open a file: ") + run.error);
    co_return run.succeeded;
}

IUrlLauncher &urlLauncher()
{
    static DesktopUrlLauncher desktop;
    return g_installedLauncher ? *g_installedLauncher : desktop;
}

void installUrlLauncher(IUrlLauncher *launcher)
{
    g_installedLauncher = launcher;
}

} // namespace platform
