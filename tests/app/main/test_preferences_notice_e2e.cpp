// A preferences folder that cannot be written, end to end: the application starts, the first
// write (the volume, at every start) fails during the start-up, and the listener reads the
// notice on the main page until closing it.
#include "app/main/main_widget.h"
#include "tests/app/main/driven_app.h"

#include <QDir>
#include <QFile>

namespace {

class PreferencesNoticeEndToEnd : public apprun::DrivenAppTest
{
protected:
    void prepareHome() override
    {
        // A file where the data folder belongs: nothing can be written under it, whoever runs
        // the test.
        const QString share = QDir(run.home()).filePath(QStringLiteral(".local/share"));
        ASSERT_TRUE(QDir().mkpath(share));
        QFile blocker(QDir(share).filePath(QStringLiteral("VAV dod")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
};

TEST_F(PreferencesNoticeEndToEnd, AnUnwritableFolderIsToldOnTheMainPageUntilClosed)
{
    const QString notice = QStringLiteral("visible ") + MainWidget::kSettingsNotKeptMessage;
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteMain")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return ask(notice) == QLatin1String("yes"); }, kTimeoutMs));
    // Still there a while later, once the splash and all that lay over it have gone.
    testing_support::waitUntil([] { return false; }, 3000);
    EXPECT_EQ(ask(notice), QStringLiteral("yes"));
    EXPECT_EQ(ask(QStringLiteral("count ") + MainWidget::kSettingsNotKeptMessage), QStringLiteral("1"));

    ASSERT_TRUE(click(QStringLiteral("dialogButton")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return ask(notice) == QLatin1String("no"); }, kTimeoutMs));
    EXPECT_TRUE(run.app.isRunning());
}

} // namespace
