/*
 * Runs shell scripts, and programs that cannot be started, through platform::runProgram and checks
 * the ProgramRun that comes back: whether it started, finished and succeeded, and what its error
 * says. The first test goes through runShell, which needs sh to be found; the second expects sh to
 * be missing and calls runProgram itself.
 */
#include "platform/program_run.h"
#include "tests/support/scripted_opener.h"
#include "tests/support/test_helpers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testing_support::runTask;

namespace {

platform::ProgramRun runShell(const QString &script, qint64 timeoutMs = -1)
{
    QProcess process;
    process.setProgram(QStringLiteral("sh"));
    process.setArguments({QStringLiteral("-c"), script});
    return runTask(platform::runProgram(process, timeoutMs));
}

TEST(RunProgram, TellsHowTheProgramEnded)
{
    // A non-zero exit code and a death by signal ($$ is the shell's own pid) both count as
    // finished but not succeeded.
    const struct
    {
        const char *script;
        bool succeeded;
    } cases[] = {{"exit 0", true}, {"exit 3", false}, {"kill -9 $$", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        const platform::ProgramRun run = runShell(QString::fromLatin1(c.script));
        EXPECT_TRUE(run.started);
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.succeeded, c.succeeded);
    }
    // Out of time: killed, and said so.
    const platform::ProgramRun late = runShell(QStringLiteral("sleep 30"), 200);
    EXPECT_TRUE(late.started);
    EXPECT_FALSE(late.finished);
    EXPECT_FALSE(late.succeeded);
    EXPECT_TRUE(late.error.contains(QStringLiteral("did not finish in time"))) << late.error.toStdString();
}

// What is not there fails at once: not after a start's wait of 30 s has run out.
TEST(RunProgram, AProgramThatIsNotThereFailsAtOnce)
{
    const testing_support::NoProgramsOnPath bare;
    QTemporaryDir dir;
    // Created without execute permission, so the file exists at its full path and still cannot be
    // started.
    QFile notAProgram(dir.filePath(QStringLiteral("opener")));
    ASSERT_TRUE(notAProgram.open(QIODevice::WriteOnly));
    notAProgram.write("#!/bin/sh\n");
    notAProgram.close();
    for (const QString &program : {QStringLiteral("sh"), QStringLiteral("/nonexistent/sh"), notAProgram.fileName()}) {
        SCOPED_TRACE(program.toStdString());
        QProcess process;
        process.setProgram(program);
        QElapsedTimer took;
        took.start();
        const platform::ProgramRun run = runTask(platform::runProgram(process));
        // 20 s lies below the 30 s wait, so a run that sat the wait out fails here.
        EXPECT_LT(took.elapsed(), 20000);
        EXPECT_FALSE(run.started);
        EXPECT_FALSE(run.succeeded);
        EXPECT_EQ(run.error, program + QStringLiteral(" is not installed"));
    }
}

} // namespace
