#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>

namespace platform {

// Opens web pages in the system's browser. Only absolute http and https addresses are
// opened (platform::isWebAddress): any other scheme could start an arbitrary program on
// the machine.
class IUrlLauncher
{
public:
    virtual ~IUrlLauncher() = default;

    // Whether launch would hand url to the browser.
    virtual bool canLaunch(const QUrl &url) const;
    // Hands url to the browser without waiting for it; false when it was not opened.
    virtual bool launch(const QUrl &url) = 0;
    // Opens a local file (an absolute path) with the program the system has for it (on
    // Linux the opener xdg-open) and completes when the system has answered: true only when
    // the opener reported success. Only for files the application has checked itself (a
    // verified installer). A failure is logged in one line, the last the opener wrote.
    virtual QCoro::Task<bool> openLocalFile(QString absolutePath) = 0;

    // The system's own page of the applications started at sign-in: the one system address
    // ever opened. Whether this system has it (never on Linux), and opening it.
    static constexpr auto kStartupAppsSettings = "ms-settings:startupapps";
    virtual bool canOpenStartupAppsSettings() const;
    virtual bool openStartupAppsSettings();
    // Opens a folder of the application's own (an absolute path) in the file explorer;
    // false when it is no folder or the system could not open it.
    virtual bool openLocalFolder(const QString &absolutePath);
};

// The system's browser through the desktop services; local files through the system's
// opener run as a process of its own (xdg-open unless another program is given), whose exit
// status says whether the file was opened.
class DesktopUrlLauncher final : public IUrlLauncher
{
public:
    static constexpr auto kSystemOpener = "xdg-open";

    explicit DesktopUrlLauncher(QString opener = QString::fromLatin1(kSystemOpener));

    bool launch(const QUrl &url) override;
    QCoro::Task<bool> openLocalFile(QString absolutePath) override;

private:
    QString m_opener;
};

// The run's launcher: the desktop one unless one is installed (tests install a fake).
IUrlLauncher &urlLauncher();
void installUrlLauncher(IUrlLauncher *launcher); // nullptr restores the default

} // namespace platform
