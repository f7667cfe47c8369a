#include "platform/url_launcher.h"

#include "platform/web_address.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace platform {

namespace {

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

bool DesktopUrlLauncher::openLocalFile(const QString &absolutePath)
{
    if (!QFileInfo(absolutePath).isAbsolute() || !QFileInfo(absolutePath).isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolutePath));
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
