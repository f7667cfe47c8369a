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
    // The console line form: the level, the time stamp with three digits of milliseconds, the
    // tag and the message.
    EXPECT_TRUE(QString::fromUtf8(out).contains(QRegularExpression(QStringLiteral("\nINFO     \\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3} AuthManager\\] AuthManager initialize\n"))));
}

// Into a pipe (a file, the system's journal) every line begins with its level in a word,
// whoever wrote it: the application, the layers below it, the account package's developer
// log (stamped and tagged like the rest) and Qt itself.
TEST_F(AppStart, EveryLineInAPipeBeginsWithItsLevel)
{
    QProcessEnvironment noRuntimeFolder; // Qt says so at start: a line of Qt's own
    noRuntimeFolder.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString());
    ASSERT_TRUE(run.startStandin());
    run.startApp(noRuntimeFolder);
    const char *accountsLast = "UserInfo_01_Check2.asp POST and PARSING consume time";
    ASSERT_TRUE(waitUntil([&] { return run.app.output().contains(accountsLast) || !run.app.isRunning(); }, 15000)
                && run.app.output().contains(accountsLast))
        << run.app.output().toStdString();
    QByteArray out = run.app.output();
    out.truncate(out.lastIndexOf('\n')); // a line still being written
    const QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 30);
    const QRegularExpression form(QStringLiteral("^(CRITICAL|ERROR   |WARNING |INFO    |DEBUG   ) \\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3} [^\\]\\s]+\\] "));
    for (const QString &line : lines)
        EXPECT_TRUE(form.match(line).hasMatch()) << line.toStdString();
    const auto logged = [&](const char *level, const char *tag, const char *message) {
        const QRegularExpression line(QStringLiteral("%1 +\\[[\\d:.]+ %2\\] %3.*").arg(QLatin1String(level), QLatin1String(tag), QRegularExpression::escape(QLatin1String(message))));
        return lines.indexOf(line) >= 0; // a pattern of the whole line
    };
    EXPECT_TRUE(logged("WARNING", "Qt", "QStandardPaths: XDG_RUNTIME_DIR not set"));
    EXPECT_TRUE(logged("INFO", "Nicprobe", "nicprobe plug-in registered from")) << "a line of the toolkit's sink";
    EXPECT_TRUE(logged("DEBUG", "VAVAuthUsecase", "userInfoCheck query : "));
    EXPECT_TRUE(logged("DEBUG", "API", "param check : regApp - 1 (int)"));
    EXPECT_TRUE(logged("DEBUG", "API", "POST data request : "));
    EXPECT_FALSE(out.contains('\x1b'));
}

// The log's colours mark its levels for a reader at a terminal, beside the level's word;
// into a pipe (a file, the system's journal) the lines go plain, and NO_COLOR asks for them
// plain on a terminal too.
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
    const QRegularExpression colouredLine(QStringLiteral("\nINFO     \\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3} AuthManager\\] \x1b\\[94mAuthManager initialize\x1b\\[0m\n"));
    const QRegularExpression plainLine(QStringLiteral("\nINFO     \\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3} AuthManager\\] AuthManager initialize\n"));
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
