#include "tests/support/test_helpers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

QProcessEnvironment headlessEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DOD_CONFIG"));
    return env;
}

class AppStart : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (QProcess *p : {&app, &standin}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    QString startStandin()
    {
        const QString config = dir.filePath(QStringLiteral("standin.json"));
        standin.setProcessEnvironment(headlessEnvironment());
        standin.start(QStringLiteral(DOD_STANDIN_BINARY), {QStringLiteral("--write-config"), config});
        EXPECT_TRUE(waitUntil([&] { return standinOut.append(standin.readAllStandardOutput()).contains("standin: ready"); }, 10000));
        return config;
    }

    QTemporaryDir dir;
    QProcess standin;
    QProcess app;
    QByteArray standinOut;
};

TEST_F(AppStart, RunsAgainstTheStandInAndLogsToTheConsole)
{
    const QString config = startStandin();
    // A home of its own, so that the application's folders are made under the test's folder.
    QProcessEnvironment env = headlessEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"})
        env.remove(QString::fromLatin1(name));
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(DOD_APP_BINARY), {QStringLiteral("--config"), config});
    QByteArray out;
    ASSERT_TRUE(waitUntil(
        [&] {
            out.append(app.readAllStandardOutput());
            return out.contains("AuthManager initialize");
        },
        10000))
        << out.toStdString();
    EXPECT_TRUE(out.contains("configuration read from"));
    EXPECT_TRUE(out.contains("nicprobe plug-in registered from"));
    // The entry routine's steps, in order.
    const qsizetype start = out.indexOf("main Function Start!");
    const qsizetype runApp = out.indexOf("main Function : runApp!");
    const qsizetype build = out.indexOf("main widget build!");
    EXPECT_GE(start, 0);
    EXPECT_GT(runApp, start);
    EXPECT_GT(build, runApp);
    EXPECT_EQ(app.state(), QProcess::Running);
    EXPECT_TRUE(out.contains("media engine: libVLC 3."));
    EXPECT_TRUE(waitUntil([&] { return QDir(dir.filePath(QStringLiteral("Documents/VAV dod/녹음된 방송"))).exists(); }));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("Documents/VAV dod/다운로드한 팟캐스트"))).exists());
    // The console line form: time stamp with milliseconds, tag, ANSI-styled message.
    EXPECT_TRUE(QString::fromUtf8(out).contains(QRegularExpression(QStringLiteral("\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{1,3} AuthManager\\] \x1b\\[94mAuthManager initialize\x1b\\[0m"))));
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
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 2);
        EXPECT_TRUE(p.readAllStandardError().contains(c.message));
    }
}

} // namespace
