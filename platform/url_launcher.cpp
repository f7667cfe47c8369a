#include "platform/url_launcher.h"

#include "platform/input_clock.h"
#include "platform/web_address.h"

#include <QCoroProcess>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStyleHints>

#include <optional>

namespace platform {

namespace {

IUrlLauncher *g_installedLauncher = nullptr;

// Hands every call to the run's launcher, except an address it was given again within the
// double-click interval: that is one tap on a link landing twice (both clicks of a double
// click), and the page is already on its way to the browser.
class OncePerDoubleClick final : public IUrlLauncher
{
public:
    IUrlLauncher *target = nullptr;

    void forget()
    {
        m_last.clear();
        m_opened.reset();
    }
    bool canLaunch(const QUrl &url) const override { return target->canLaunch(url); }
    bool launch(const QUrl &url) override
    {
        if (sameTap(url))
            return true;
        const bool opened = target->launch(url);
        if (opened) {
            m_last = url;
            m_opened = InputClock::mark();
            m_since.start();
        }
        return opened;
    }
    QCoro::Task<bool> openLocalFile(QString absolutePath) override { return target->openLocalFile(std::move(absolutePath)); }
    bool canOpenStartupAppsSettings() const override { return target->canOpenStartupAppsSettings(); }
    bool openStartupAppsSettings() override { return target->openStartupAppsSettings(); }
    bool openLocalFolder(const QString &absolutePath) override { return target->openLocalFolder(absolutePath); }

private:
    bool sameTap(const QUrl &url) const
    {
        if (url != m_last || !m_opened)
            return false;
        if (InputClock::inputSince(*m_opened))
            return InputClock::withinDoubleClick(*m_opened);
        return m_since.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval();
    }

    QUrl m_last;
    std::optional<InputClock::Mark> m_opened;
    QElapsedTimer m_since; // the real time, whatever clock the run keeps
};

OncePerDoubleClick &onceGuard()
{
    static OncePerDoubleClick guard;
    return guard;
}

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
    const bool started = co_await qCoro(opener).start();
    if (!started)
        co_return false;
    // Some openers wait for the program they started; the window goes on meanwhile.
    co_await qCoro(opener).waitForFinished(-1);
    co_return opener.exitStatus() == QProcess::NormalExit &&opener.exitCode() == 0;
}

IUrlLauncher &urlLauncher()
{
    static DesktopUrlLauncher desktop;
    OncePerDoubleClick &guard = onceGuard();
    InputClock::watch();
    guard.target = g_installedLauncher ? g_installedLauncher : &desktop;
    return guard;
}

void installUrlLauncher(IUrlLauncher *launcher)
{
    g_installedLauncher = launcher;
    onceGuard().forget();
}

} // namespace platform
