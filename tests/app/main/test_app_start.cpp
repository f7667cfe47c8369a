#include "testkit/app_process.h"
#include "tests/support/test_helpers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

using apprun::headlessEnvironment;

// Starts the stand-in and the application of run (with the extra environment given) and
// answers the application's output once the signed-in user is being restored; empty when it
// did not come that far.
QByteArray startUntilTheUserCheck(apprun::AppRun &run, const QProcessEnvironment &extra = {})
{
    if (!run.startStandin())
        return {};
    run.startApp(extra);
    QByteArray out;
    waitUntil(
        [&] {
            out = run.app.output();
            return out.contains("AuthManager initialize");
        },
        10000);
    return out.contains("AuthManager initialize") ? out : QByteArray();
}

class AppStart : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    apprun::AppRun run{QStringLiteral(DOD_APP_BINARY), QStringLiteral(DOD_STANDIN_BINARY)};
};

TEST_F(AppStart, RunsAgainstTheStandInAndLogsToTheConsole)
{
    // The run's folder is the application's home, so its folders are made there.
    const QByteArray out = startUntilTheUserCheck(run);
    ASSERT_FALSE(out.isEmpty()) << run.app.output().toStdString();
    EXPECT_TRUE(out.contains("configuration read from"));
    EXPECT_TRUE(out.contains("nicprobe plug-in registered from"));
    // The entry routine's steps, in order.
    const qsizetype start = out.indexOf("main Function Start!");
    const qsizetype runApp = out.indexOf("main Function : runApp!");
    const qsizetype build = out.indexOf("main widget build!");
    EXPECT_GE(start, 0);
    EXPECT_GT(runApp, start);
    EXPECT_GT(build, runApp);
    EXPECT_TRUE(run.app.isRunning());
    EXPECT_TRUE(out.contains("media engine: libVLC 3."));
    EXPECT_TRUE(waitUntil([&] { return QDir(QDir(run.home()).filePath(QStringLiteral("Documents/VAV dod/녹음된 방송"))).exists(); }));
    EXPECT_TRUE(QDir(QDir(run.home()).filePath(QStringLiteral("Documents/VAV dod/다운로드한 팟캐스트"))).exists());
    // The console line form: time stamp with three digits of milliseconds, tag, message.
    EXPECT_TRUE(QString::fromUtf8(out).contains(QRegularExpression(QStringLiteral("\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3} AuthManager\\] AuthManager initialize\n"))));
}

// The log's colours tell its levels to a reader at a terminal; into a pipe (a file, the
// system's journal) the lines go plain, and NO_COLOR asks for them plain on a terminal too.
TEST(AppStartLog, ColoursOnlyATerminal)
{
    struct Case
    {
        const char *what;
        bool onTerminal;
        const char *noColor; // NO_COLOR's value, none when null
        bool coloured;
    };
    const Case cases[] = {
        {"a pipe", false, nullptr, false},
        {"a terminal", true, nullptr, true},
        {"a terminal with NO_COLOR", true, "1", false},
    };
    const QRegularExpression colouredLine(QStringLiteral("\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3} AuthManager\\] \x1b\\[94mAuthManager initialize\x1b\\[0m\n"));
    const QRegularExpression plainLine(QStringLiteral("\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3} AuthManager\\] AuthManager initialize\n"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        apprun::AppRun run{QStringLiteral(DOD_APP_BINARY), QStringLiteral(DOD_STANDIN_BINARY)};
        run.appOnTerminal = c.onTerminal;
        QProcessEnvironment extra;
        if (c.noColor)
            extra.insert(QStringLiteral("NO_COLOR"), QString::fromLatin1(c.noColor));
        const QByteArray out = startUntilTheUserCheck(run, extra);
        ASSERT_FALSE(out.isEmpty()) << run.app.output().toStdString();
        EXPECT_TRUE(QString::fromUtf8(out).contains(c.coloured ? colouredLine : plainLine)) << out.toStdString();
        EXPECT_EQ(out.contains('\x1b'), c.coloured) << out.toStdString();
    }
}

// Qt's messages at start are printed once, though the application makes two application
// objects (the first reads the screen's size): here the runtime folder Qt finds unset.
TEST_F(AppStart, QtsStartMessagesArePrintedOnce)
{
    QProcessEnvironment noRuntimeFolder;
    noRuntimeFolder.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString());
    const QByteArray out = startUntilTheUserCheck(run, noRuntimeFolder);
    ASSERT_FALSE(out.isEmpty()) << run.app.output().toStdString();
    EXPECT_EQ(out.count("XDG_RUNTIME_DIR not set"), 1) << out.toStdString();
}

TEST_F(AppStart, RefusesToStartWithoutAUsableConfiguration)
{
    const QString broken = dir.filePath(QStringLiteral("broken.json"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"servers": {}})");
    file.close();

    struct Case
    {
        QStringList args;
        const char *message;
    };
    const Case cases[] = {
        {{}, "no configuration"},
        {{QStringLiteral("--config"), broken}, "servers.appData"},
        {{QStringLiteral("--config"), dir.filePath(QStringLiteral("missing.json"))}, "cannot read"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        QProcess p;
        p.setProcessEnvironment(headlessEnvironment());
        p.start(QStringLiteral(DOD_APP_BINARY), c.args);
        ASSERT_TRUE(p.waitForFinished(testing_support::scaledLimitMs(10000)));
        EXPECT_EQ(p.exitCode(), 2);
        EXPECT_TRUE(p.readAllStandardError().contains(c.message));
    }
}

} // namespace
