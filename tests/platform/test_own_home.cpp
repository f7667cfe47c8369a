// A test process keeps what it writes under the user's folders in a home of its own (the
// shared test main makes it), never in the developer's home. ctest's tests_leave_the_home_alone
// runs this test with HOME at an empty folder and checks that the folder stays empty.
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

TEST(TestProcess, KeepsWhatItWritesUnderTheUsersFoldersInAHomeOfItsOwn)
{
    const QString home = QDir::homePath();
    const struct passwd *user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_NE(QDir(home).canonicalPath(), QDir(QFile::decodeName(user->pw_dir)).canonicalPath());
    EXPECT_TRUE(home.startsWith(QDir::tempPath() + QLatin1Char('/'))) << qPrintable(home);

    for (const QStandardPaths::StandardLocation location :
         {QStandardPaths::CacheLocation, QStandardPaths::GenericCacheLocation, QStandardPaths::AppDataLocation,
          QStandardPaths::GenericDataLocation, QStandardPaths::AppConfigLocation, QStandardPaths::GenericConfigLocation,
          QStandardPaths::DocumentsLocation, QStandardPaths::DownloadLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        SCOPED_TRACE(folder.toStdString());
        EXPECT_TRUE(folder.startsWith(home + QLatin1Char('/'))) << location;
        // Written as the application writes there: the check of the run looks for it outside.
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(QDir(folder).filePath(QStringLiteral("written-by-a-test")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
}

} // namespace
