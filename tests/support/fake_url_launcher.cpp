#include "tests/support/fake_url_launcher.h"

namespace fakes {

FakeUrlLauncher::FakeUrlLauncher()
{
    platform::installUrlLauncher(this);
}

FakeUrlLauncher::~FakeUrlLauncher()
{
    platform::installUrlLauncher(nullptr);
}

bool FakeUrlLauncher::launch(const QUrl &url)
{
    if (!canLaunch(url))
        return false;
    launched.append(url);
    return true;
}

QCoro::Task<bool> FakeUrlLauncher::openLocalFile(QString absolutePath)
{
    openedFiles.append(absolutePath);
    co_return openFileResult;
}

bool FakeUrlLauncher::openStartupAppsSettings()
{
    if (!startupAppsSettings)
        return false;
    openedSystemPages.append(QString::fromLatin1(kStartupAppsSettings));
    return true;
}

bool FakeUrlLauncher::openLocalFolder(const QString &absolutePath)
{
    openedFolders.append(absolutePath);
    return true;
}

} // namespace fakes
