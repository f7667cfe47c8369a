#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>

namespace platform {

// Hands what the listener asks for outside the application to the system: web pages to the
// browser, the application's own folders to the file explorer, a checked file to the program
// the system has for it. Only absolute http and https addresses are opened
// (platform::isWebAddress): any other scheme could start an arbitrary program on the machine.
// Every kind goes one way, open(): each completes when the system has answered, true only
// when it reported that it opened the target, and never holds the event loop meanwhile.
class IUrlLauncher
{
public:
    virtual ~IUrlLauncher() = default;

    // Whether launch would hand url to the browser.
    virtual bool canLaunch(const QUrl &url) const;
    // A web page in the browser; false at once for an address that is not one.
    QCoro::Task<bool> launch(QUrl url);
    // A folder of the application's own (an absolute path) in the file explorer; false at
    // once when it is no folder.
    QCoro::Task<bool> openLocalFolder(QString absolutePath);
    // A local file (an absolute path) with the program the system has for it. Only for files
    // the application has checked itself (a verified installer); false at once when it is no
    // file.
    QCoro::Task<bool> openLocalFile(QString absolutePath);

    // The system's own page of the applications started at sign-in: the one system address
    // ever opened. Whether this system has it (never on Linux), and opening it.
    static constexpr auto kStartupAppsSettings = "ms-settings:startupapps";
    virtual bool canOpenStartupAppsSettings() const;
    virtual bool openStartupAppsSettings();

protected:
    enum class Target {
        webPage,
        folder,
        file
    };
    // The one way out: hands target (an address, or an absolute path) of the kind to the
    // system. A failure is logged in one line.
    virtual QCoro::Task<bool> open(QString target, Target kind) = 0;
};

// The system's opener run as a process of its own (xdg-open unless another program is
// given), whose exit status says whether it opened the target. What it prints goes to a
// private file, of which the log gets one line on a failure.
class DesktopUrlLauncher final : public IUrlLauncher
{
public:
    static constexpr auto kSystemOpener = "xdg-open";

    explicit DesktopUrlLauncher(QString opener = QString::fromLatin1(kSystemOpener));

protected:
    QCoro::Task<bool> open(QString target, Target kind) override;

private:
    static QString shownName(const QString &target, Target kind);

    QString m_opener;
};

// The run's launcher: the desktop one unless one is installed (tests install a fake).
IUrlLauncher &urlLauncher();
void installUrlLauncher(IUrlLauncher *launcher); // nullptr restores the default

} // namespace platform
