/*
 * Sorts each request into a list by its kind and answers with the flag the test set for it.
 */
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

QCoro::Task<bool> FakeUrlLauncher::open(QString target, Target kind)
{
    switch (kind) {
    case Target::webPage:
        launched.append(QUrl(target));
        co_return opens;
    case Target::folder:
        openedFolders.append(target);
        co_return opens;
    case Target::file:
        openedFiles.append(target);
        co_return openFileResult;
    }
    co_return false;
}

bool FakeUrlLauncher::openStartupAppsSettings()
{
    // A refused request is not recorded here, whereas open records its target even when it answers
    // false.
    if (!startupAppsSettings)
        return false;
    openedSystemPages.append(QString::fromLatin1(kStartupAppsSettings));
    return true;
}

} // namespace fakes
