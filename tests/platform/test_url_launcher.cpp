#include "platform/url_launcher.h"
#include "testkit/wait.h"
#include "tests/support/scripted_opener.h"
#include "tests/support/test_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>

namespace {

using testing_support::LogCapture;

// What the process itself writes to its standard output and error while it lives: what a
// program it starts forwards there too.
class OwnOutput
{
public:
    OwnOutput()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        m_file.open(QIODevice::WriteOnly);
        m_savedOut = ::dup(1);
        m_savedErr = ::dup(2);
        ::dup2(m_file.handle(), 1);
        ::dup2(m_file.handle(), 2);
    }
    ~OwnOutput() { restore(); }
    OwnOutput(const OwnOutput &) = delete;
    OwnOutput &operator=(const OwnOutput &) = delete;

    QByteArray written()
    {
        restore();
        QFile file(m_dir.filePath(QStringLiteral("output")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    void restore()
    {
        if (m_savedOut < 0)
            return;
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(m_savedOut, 1);
        ::dup2(m_savedErr, 2);
        ::close(m_savedOut);
        ::close(m_savedErr);
        m_savedOut = m_savedErr = -1;
    }

    QTemporaryDir m_dir;
    QFile m_file{m_dir.filePath(QStringLiteral("output"))};
    int m_savedOut = -1;
    int m_savedErr = -1;
};

// An opener that finds no program tries twenty and says so for each: the log gets one line,
// its last, and nothing of it reaches the application's own output. One that succeeds is not
// logged; a program it started may go on writing after the run has ended.
TEST(DesktopUrlLauncher, AFailedOpenerIsLoggedInOneLineAndWhatItStartsLivesOn)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("installer.exe"));
    QFile(file).open(QIODevice::WriteOnly);
    const QString wrote = dir.filePath(QStringLiteral("wrote"));
    const struct
    {
        const char *name;
        QByteArray body;
        bool opened;
        const char *logged; // nullptr: nothing
    } cases[] = {
        {"no program for it",
         "for n in $(seq 1 20); do echo \"/usr/bin/xdg-open: 882: browser$n: not found\"; echo \"run-mailcap: $n\" >&2; done\n"
         "echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3",
         false, "could not open installer.exe: xdg-open: no method available for opening '"},
        {"silent failure", "exit 4", false, "could not open installer.exe: (it wrote nothing)"},
        {"opened, its program writing later",
         "echo opening; ( sleep 0.3; echo 'still running'; echo 'still running' >&2; touch '" + wrote.toUtf8() + "' ) & exit 0",
         true, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        testing_support::ScriptedOpener opener(c.body);
        OwnOutput own;
        const bool opened = testing_support::runTask(platform::urlLauncher().openLocalFile(file));
        const QByteArray output = own.written();
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(QString::fromUtf8(opener.opened()), file);
        EXPECT_FALSE(output.contains("not found") || output.contains("no method") || output.contains("opening")) << output.toStdString();
        const QStringList lines = log.plainLines().filter(QStringLiteral("UrlLauncher"));
        if (c.logged) {
            ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(lines.first().contains(QString::fromUtf8(c.logged))) << lines.first().toStdString();
            EXPECT_FALSE(lines.first().contains(QLatin1Char('\n')));
        } else {
            EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(testing_support::waitUntil([&] { return QFile::exists(wrote); }, 10000));
        }
    }
}

// Pages, folders and files all go the one way: the system's opener gets the target as its one
// argument, and a failure is answered false and logged in one line that names the target (a
// page without its query), none of the opener's lines reaching the application's output. A
// target of the wrong kind never reaches the opener.
TEST(DesktopUrlLauncher, EveryKindGoesThroughTheOpenerAndAFailureIsOneLogLine)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("installer.exe"));
    QFile(file).open(QIODevice::WriteOnly);
    const QString folder = dir.filePath(QStringLiteral("녹음된 방송"));
    ASSERT_TRUE(QDir().mkpath(folder));
    platform::IUrlLauncher &launcher = platform::urlLauncher();
    using Open = std::function<QCoro::Task<bool>()>;
    const struct
    {
        const char *name;
        Open open;
        QString given; // what the opener gets; empty: it is never run
        const char *named;
    } cases[] = {
        {"page", [&] { return launcher.launch(QUrl(QStringLiteral("https://example.test/event?id=7&token=secret"))); },
         QStringLiteral("https://example.test/event?id=7&token=secret"), "could not open https://example.test/event: "},
        {"folder", [&] { return launcher.openLocalFolder(folder); }, folder, "could not open 녹음된 방송: "},
        {"file", [&] { return launcher.openLocalFile(file); }, file, "could not open installer.exe: "},
        {"no web page", [&] { return launcher.launch(QUrl(QStringLiteral("file:///etc/passwd"))); }, QString(), nullptr},
        {"a file as a folder", [&] { return launcher.openLocalFolder(file); }, QString(), nullptr},
        {"a folder as a file", [&] { return launcher.openLocalFile(folder); }, QString(), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FailingSystemOpener opener;
        LogCapture log;
        OwnOutput own;
        const bool opened = testing_support::runTask(c.open());
        const QByteArray output = own.written();
        EXPECT_FALSE(opened);
        EXPECT_EQ(QString::fromUtf8(opener.opened()), c.given);
        EXPECT_FALSE(output.contains(testing_support::FailingSystemOpener::kLineEnd)) << output.toStdString();
        const QStringList lines = log.plainLines().filter(QStringLiteral("UrlLauncher"));
        if (!c.named) {
            EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines.first().contains(QString::fromUtf8(c.named) + QStringLiteral("run-mailcap: 10: ")
                                           + QLatin1String(testing_support::FailingSystemOpener::kLineEnd)))
            << lines.first().toStdString();
        EXPECT_FALSE(lines.first().contains(QStringLiteral("secret")));
    }
}

} // namespace
