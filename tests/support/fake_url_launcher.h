#pragma once

#include "platform/url_launcher.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace fakes {

// A system that opens nothing: it records every page, folder and file it was asked to open.
// Installed as the platform's while it lives.
class FakeUrlLauncher final : public platform::IUrlLauncher
{
public:
    FakeUrlLauncher();
    ~FakeUrlLauncher() override;
    FakeUrlLauncher(const FakeUrlLauncher &) = delete;
    FakeUrlLauncher &operator=(const FakeUrlLauncher &) = delete;

    // Answer startupAppsSettings; opening records the address.
    bool canOpenStartupAppsSettings() const override { return startupAppsSettings; }
    bool openStartupAppsSettings() override;

    // What each kind was asked to open; nothing is ever run. A page or folder answers opens,
    // a file openFileResult.
    QList<QUrl> launched;
    QStringList openedFiles;
    bool opens = true;
    bool openFileResult = true;
    bool startupAppsSettings = true;
    QStringList openedSystemPages;
    QStringList openedFolders;

protected:
    QCoro::Task<bool> open(QString target, Target kind) override;
};

} // namespace fakes
