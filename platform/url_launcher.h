#pragma once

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
    // Linux xdg-open), without waiting for it; false when the system could not open it.
    // Only for files the application has checked itself (a verified installer).
    virtual bool openLocalFile(const QString &absolutePath) = 0;

    // The system's own page of the applications started at sign-in: the one system address
    // ever opened. Whether this system has it (never on Linux), and opening it.
    static constexpr auto kStartupAppsSettings = "ms-settings:startupapps";
    virtual bool canOpenStartupAppsSettings() const;
    virtual bool openStartupAppsSettings();
    // Opens a folder of the application's own (an absolute path) in the file explorer;
    // false when it is no folder or the system could not open it.
    virtual bool openLocalFolder(const QString &absolutePath);
};

// The system's browser through the desktop services.
class DesktopUrlLauncher final : public IUrlLauncher
{
public:
    bool launch(const QUrl &url) override;
    bool openLocalFile(const QString &absolutePath) override;
};

// The run's launcher: the desktop one unless one is installed (tests install a fake).
IUrlLauncher &urlLauncher();
void installUrlLauncher(IUrlLauncher *launcher); // nullptr restores the default

} // namespace platform
