#pragma once

#include "platform/url_launcher.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace fakes {

// A browser that opens nothing: it records every address it was asked to open. Installed
// as the platform's while it lives.
class FakeUrlLauncher final : public platform::IUrlLauncher
{
public:
    FakeUrlLauncher();
    ~FakeUrlLauncher() override;
    FakeUrlLauncher(const FakeUrlLauncher &) = delete;
    FakeUrlLauncher &operator=(const FakeUrlLauncher &) = delete;

    bool launch(const QUrl &url) override;
    // Records the path and answers openFileResult; nothing is ever run.
    QCoro::Task<bool> openLocalFile(QString absolutePath) override;
    // Answer startupAppsSettings; opening records the address.
    bool canOpenStartupAppsSettings() const override { return startupAppsSettings; }
    bool openStartupAppsSettings() override;
    // Records the path and answers true; nothing is opened.
    bool openLocalFolder(const QString &absolutePath) override;

    QList<QUrl> launched;
    QStringList openedFiles;
    bool openFileResult = true;
    bool startupAppsSettings = true;
    QStringList openedSystemPages;
    QStringList openedFolders;
};

} // namespace fakes
