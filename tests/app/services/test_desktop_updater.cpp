/*
 * Drives DesktopUpdater through its whole cycle: version query, download, signature check, offer,
 * and launch of the installer. UpdaterRig supplies the outside world through the updater's seams,
 * with a scripted version answer, a local HTTP server, a temporary downloads folder and a counter
 * in place of closing the window. Tests usually build a rig, call runCheck() to reach a resting
 * status, then call install() or dismiss() and compare the status, the files left, the launches
 * and the close count. Installation needs a finished check first, since that is what puts the
 * installer on disk.
 */
#include "app/services/desktop_updater.h"
#include "platform/code_signature.h"
#include "platform/url_launcher.h"
#include "testkit/fake_http_server.h"
#include "tests/support/fake_url_launcher.h"
#include "tests/support/scripted_opener.h"
#include "tests/support/test_helpers.h"
#include "tools/standin/standin_update.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testing_support::LogCapture;
using testing_support::NoProgramsOnPath;
using testing_support::waitUntil;

namespace {

// Carries a build part on purpose: an offered "1.0.0" must still count as the same version.
const QString kRunning = QStringLiteral("1.0.0+100");

// A file that cannot be opened reads as empty, just like an empty file, so callers that depend on
// the content check for that themselves.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The updater against a local update server that serves the given installer bytes for the
// offered version, checked with osslsigncode against the stand-in's test CA.
struct UpdaterRig
{
    explicit UpdaterRig(std::optional<QString> offered, QByteArray installer = readAll(StandinUpdate().installerPath()),
                        QString publisher = {})
    {
        server.listen();
        const StandinUpdate trust;
        const QJsonObject signing = trust.codeSigningConfig();
        if (offered) {
            QString name = *offered;
            // The served path has to match the address the updater builds, or the download ends in
            // a 404: "1.2.0" is served as roziziUpdate1_2_0.exe.
            name.replace(QLatin1Char('.'), QLatin1Char('_'));
            server.route(QStringLiteral("/install_pc/roziziUpdate") + name + QStringLiteral(".exe"),
                         fakes::FakeReply::bytes(installer, "application/octet-stream"));
        }
        DesktopUpdater::Seams seams;
        // Stands in for the version query, so that query never shows up among the server's
        // requests; the count and the version passed in are kept for the tests.
        seams.fetchNewestVersion = [this, offered](QString running) -> QCoro::Task<std::optional<QString>> {
            ++fetches;
            askedWith = running;
            co_return offered;
        };
        seams.updateServer = server.origin();
        seams.downloadsFolder = [this]() -> std::optional<QString> { return downloads.path(); };
        seams.verifier = std::make_shared<platform::OsslsigncodeVerifier>(
            signing.value(QStringLiteral("caFile")).toString(),
            publisher.isEmpty() ? signing.value(QStringLiteral("publisher")).toString() : publisher, QString(),
            QStandardPaths::findExecutable(QStringLiteral("osslsigncode")));
        // Nothing is really closed; tests read the count to tell one close from none or two.
        seams.closeWindow = [this] { ++windowClosed; };
        updater = std::make_unique<DesktopUpdater>(std::move(seams));
    }

    // Runs the cycle until it settles in a status other than checking/available/downloading.
    UpdateStatus runCheck()
    {
        // start() leaves the work to the event loop, which the wait keeps turning. If the wait
        // runs out, the status reached so far is returned and the caller's comparison fails.
        updater->start(kRunning);
        waitUntil([this] {
            const UpdateStatus s = updater->status();
            return s != UpdateStatus::checking && s != UpdateStatus::available && s != UpdateStatus::downloading;
        });
        return updater->status();
    }

    // Hidden files are listed as well, so a partial download under a dot name would also be
    // noticed.
    QStringList downloadedFiles() const { return QDir(downloads.path()).entryList(QDir::Files | QDir::Hidden); }

    LogCapture log;
    fakes::FakeHttpServer server;
    fakes::FakeUrlLauncher launcher;
    QTemporaryDir downloads;
    // Declared after the log, server, launcher and downloads folder, so it is destroyed before
    // them.
    std::unique_ptr<DesktopUpdater> updater;
    int fetches = 0;
    int windowClosed = 0;
    QString askedWith;
};

} // namespace

TEST(SemanticVersionInUpdater, DownloadAddressReplacesEveryDot)
{
    // Only dots change, also those in the pre-release part, while the hyphen stays: 1.2.3-rc.1
    // becomes 1_2_3-rc_1. The base address keeps its own path.
    EXPECT_EQ(DesktopUpdater::downloadUrl(QUrl(QStringLiteral("https://u.test/base")), QStringLiteral("1.2.3-rc.1")).toString(),
              QStringLiteral("https://u.test/base/install_pc/roziziUpdate1_2_3-rc_1.exe"));
}

TEST(DesktopUpdater, VersionsThatAreNotNewerEndTheCycleWithoutADownload)
{
    struct Case
    {
        std::optional<QString> offered;
        UpdateStatus status;
    };
    const Case cases[] = {
        {QStringLiteral("0.0.0"), UpdateStatus::upToDate},
        {QStringLiteral("1.0.0"), UpdateStatus::upToDate},      // the running version without its build part
        {QStringLiteral("1.0.0-rc.1"), UpdateStatus::upToDate}, // a pre-release of the running one
        {QStringLiteral("1.0"), UpdateStatus::error},           // unreadable
        {QStringLiteral("1.0.1/../../x"), UpdateStatus::error}, // never reaches an address or a file name
        {std::nullopt, UpdateStatus::checking},                 // no answer: stays checking, silently
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.offered.value_or(QStringLiteral("<none>")).toStdString());
        // A new rig for each case starts with an empty folder, no requests and fresh counters.
        UpdaterRig rig(c.offered);
        rig.updater->start(kRunning);
        // runCheck() does not fit here: it waits to leave checking, and the case without an answer
        // stays there.
        waitUntil([&] { return rig.updater->status() == c.status; });
        EXPECT_EQ(rig.updater->status(), c.status);
        EXPECT_EQ(rig.askedWith, kRunning);
        // The version answer comes through a seam, so a request here could only be for an
        // installer.
        EXPECT_TRUE(rig.server.requests().isEmpty());
        EXPECT_TRUE(rig.downloadedFiles().isEmpty());
        EXPECT_TRUE(rig.launcher.openedFiles.isEmpty());
    }
}

TEST(DesktopUpdater, ANewerVersionIsDownloadedVerifiedAndOfferedThenInstalledOnce)
{
    UpdaterRig rig(QStringLiteral("1.2.0"));
    ASSERT_EQ(rig.runCheck(), UpdateStatus::readyToInstall);

    // The local file name keeps the dots of the version, unlike the download address, which has
    // underscores.
    const QString expected = QDir(rig.downloads.path()).filePath(QStringLiteral("VAVRoziziUpdate-1.2.0.exe"));
    EXPECT_EQ(rig.updater->installerPath(), expected);
    EXPECT_EQ(rig.downloadedFiles(), QStringList{QStringLiteral("VAVRoziziUpdate-1.2.0.exe")}); // no partial file left
    EXPECT_EQ(readAll(expected), readAll(StandinUpdate().installerPath()));
    EXPECT_EQ(rig.server.requests().size(), 1);
    EXPECT_TRUE(rig.server.requests().first().headers.size() < 8); // a plain GET
    EXPECT_TRUE(rig.log.contains(QStringLiteral("current version: 1.0.0+100, server version: 1.2.0")));
    QStringList statuses;
    for (const QString &line : rig.log.plainLines()) {
        const qsizetype at = line.indexOf(QLatin1String("update ststus: "));
        // 15 is the length of "update ststus: ", so what remains is the bare status name. The
        // search text must match the logged spelling exactly, or no status is collected.
        if (at >= 0)
            statuses.append(line.mid(at + 15).trimmed());
    }
    // Compares the full sequence, so a skipped, repeated or reordered status fails, not just a
    // wrong final one.
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("checking"), QStringLiteral("available"), QStringLiteral("downloading"),
                                     QStringLiteral("readyToInstall")}));

    // A second start (a rebuilt title bar) checks nothing again.
    rig.updater->start(kRunning);
    // The count covers both starts: one fetch in total means the second did not ask again.
    EXPECT_EQ(rig.fetches, 1);

    // "업데이트" pressed twice before the first press ends: one launch, one close.
    auto first = rig.updater->install();
    auto second = rig.updater->install();
    testing_support::runTask(std::move(first));
    testing_support::runTask(std::move(second));
    EXPECT_EQ(rig.launcher.openedFiles, QStringList{expected});
    EXPECT_EQ(rig.windowClosed, 1);
}

TEST(DesktopUpdater, LaterDismissesTheOfferAndKeepsTheFile)
{
    UpdaterRig rig(QStringLiteral("1.2.0"));
    ASSERT_EQ(rig.runCheck(), UpdateStatus::readyToInstall);
    // Dismissing changes the status but leaves installerPath() pointing at the file that was
    // downloaded.
    rig.updater->dismiss();
    EXPECT_EQ(rig.updater->status(), UpdateStatus::dismissed);
    EXPECT_TRUE(QFile::exists(rig.updater->installerPath()));
    EXPECT_TRUE(rig.launcher.openedFiles.isEmpty());
}

TEST(DesktopUpdater, AnInstallerThatIsNotTheTrustedPublishersIsNeverOffered)
{
    const StandinUpdate update;
    QByteArray tampered = readAll(update.installerPath());
    ASSERT_GT(tampered.size(), 1300);
    // XOR with a nonzero mask changes the byte whatever its value was (0x00 becomes 0x55), and the
    // file keeps its size.
    tampered[1200] = static_cast<char>(tampered[1200] ^ 0x55); // changed after signing

    struct Case
    {
        const char *name;
        QByteArray installer;
        QString publisher;
    };
    // The first three cases vary the file and keep the default publisher. The last serves the
    // correctly signed installer and varies only the expected publisher, so it tests that
    // comparison alone.
    const Case cases[] = {
        {"unsigned", readAll(update.installerPath(QStringLiteral("installer-unsigned.exe"))), {}},
        {"signed under another CA", readAll(update.installerPath(QStringLiteral("installer-other-ca.exe"))), {}},
        {"tampered after signing", tampered, {}},
        {"another publisher expected", readAll(update.installerPath()), QStringLiteral("/CN=someone else")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.installer.isEmpty());
        UpdaterRig rig(QStringLiteral("2.0.0"), c.installer, c.publisher);
        EXPECT_EQ(rig.runCheck(), UpdateStatus::error);
        EXPECT_TRUE(rig.downloadedFiles().isEmpty()); // neither under its name nor half-written
        // Calling install() after the failed check must have no effect: no launch and no close.
        testing_support::runTask(rig.updater->install());
        EXPECT_TRUE(rig.launcher.openedFiles.isEmpty());
        EXPECT_EQ(rig.windowClosed, 0);
    }
}

TEST(DesktopUpdater, DownloadFailuresEndInError)
{
    UpdaterRig rig(QStringLiteral("1.5.0"));
    // The rig's constructor has just routed this installer, so it is removed before the check
    // starts; the version is still offered.
    rig.server.unroute(QStringLiteral("/install_pc/roziziUpdate1_5_0.exe")); // 404
    EXPECT_EQ(rig.runCheck(), UpdateStatus::error);
    // The HTTP status code appears on the second line of the message.
    EXPECT_EQ(rig.updater->errorMessage(), QStringLiteral("There was an issue downloading the file, please try again later.\nCode 404"));
    EXPECT_TRUE(rig.log.contains(QStringLiteral("update ststus: error")));
    EXPECT_TRUE(rig.downloadedFiles().isEmpty());
}

TEST(DesktopUpdater, APlainHttpUpdateServerElsewhereIsNeverAsked)
{
    DesktopUpdater::Seams seams;
    // 9.0.0 is newer than the running version, so the version comparison is not what ends this
    // cycle.
    seams.fetchNewestVersion = [](QString) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("9.0.0"); };
    // The .invalid top-level domain is reserved, so no real host can answer to this name.
    seams.updateServer = QUrl(QStringLiteral("http://update.example.invalid"));
    // The downloadsFolder seam refers to this object, so it is declared before the updater and
    // outlives it.
    QTemporaryDir downloads;
    seams.downloadsFolder = [&]() -> std::optional<QString> { return downloads.path(); };
    DesktopUpdater updater(std::move(seams));
    LogCapture log;
    updater.start(kRunning);
    waitUntil([&] { return updater.status() == UpdateStatus::error; }, 2000);
    EXPECT_EQ(updater.status(), UpdateStatus::error);
}

TEST(DesktopUpdater, InstallChecksTheFileAgainAndNeedsTheSystemToOpenIt)
{
    {
        // Replaced on disk after the download was checked.
        UpdaterRig rig(QStringLiteral("1.2.0"));
        ASSERT_EQ(rig.runCheck(), UpdateStatus::readyToInstall);
        QFile file(rig.updater->installerPath());
        // WriteOnly truncates, so the unsigned installer replaces the whole content while the path
        // the updater remembers stays the same.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(readAll(StandinUpdate().installerPath(QStringLiteral("installer-unsigned.exe"))));
        // Closing flushes the new bytes to disk before install() reads the file.
        file.close();
        testing_support::runTask(rig.updater->install());
        EXPECT_EQ(rig.updater->status(), UpdateStatus::error);
        EXPECT_TRUE(rig.launcher.openedFiles.isEmpty());
        EXPECT_EQ(rig.windowClosed, 0);
    }
    {
        // Removed after the download.
        UpdaterRig rig(QStringLiteral("1.2.0"));
        ASSERT_EQ(rig.runCheck(), UpdateStatus::readyToInstall);
        QFile::remove(rig.updater->installerPath());
        testing_support::runTask(rig.updater->install());
        // The message tells a missing file apart from one that fails the signature check.
        EXPECT_EQ(rig.updater->errorMessage(), QStringLiteral("Installer does not exists, you have to download it first"));
        EXPECT_EQ(rig.windowClosed, 0);
    }
    {
        // The system cannot open it: the window stays.
        UpdaterRig rig(QStringLiteral("1.2.0"));
        ASSERT_EQ(rig.runCheck(), UpdateStatus::readyToInstall);
        // The file itself is still the good one, so the refused launch is the only cause of the
        // error.
        rig.launcher.openFileResult = false;
        testing_support::runTask(rig.updater->install());
        EXPECT_EQ(rig.updater->status(), UpdateStatus::error);
        EXPECT_EQ(rig.windowClosed, 0);
    }
}

TEST(DesktopUpdater, TheWindowClosesOnlyWhenTheSystemsOpenerReportsThatItOpenedTheInstaller)
{
    struct Case
    {
        const char *name;
        QByteArray body;
        int closes;
    };
    // Each body is a shell script, and only exit code 0 counts as opened. In the last case the
    // shell kills itself, so it ends by a signal and not with an exit code of its own.
    const Case cases[] = {
        {"opened", "exit 0", 1},
        {"no program for it", "echo 'xdg-open: no method available for opening it' >&2; exit 3", 0},
        {"failed", "exit 1", 0},
        {"killed", "kill -9 $$", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UpdaterRig rig(QStringLiteral("1.2.0"));
        testing_support::ScriptedOpener opener(c.body);
        ASSERT_EQ(rig.runCheck(), UpdateStatus::readyToInstall);
        testing_support::runTask(rig.updater->install());
        EXPECT_EQ(QString::fromUtf8(opener.opened()), rig.updater->installerPath()); // the absolute path, as one argument
        EXPECT_EQ(rig.windowClosed, c.closes);
        // After a successful launch the status remains readyToInstall; any other outcome turns it
        // into error.
        EXPECT_EQ(rig.updater->status(), c.closes ? UpdateStatus::readyToInstall : UpdateStatus::error);
    }
    // One opener is a bare name that has to be looked up on the path, the other an absolute path
    // to a file that does not exist; both must be reported in the same way.
    for (const QString &opener : {QStringLiteral("xdg-open"), QStringLiteral("/nonexistent/xdg-open")}) {
        SCOPED_TRACE(opener.toStdString());
        UpdaterRig rig(QStringLiteral("1.2.0"));
        ASSERT_EQ(rig.runCheck(), UpdateStatus::readyToInstall);
        // The signature check finds osslsigncode by its path; nothing is found by name.
        NoProgramsOnPath bare;
        platform::DesktopUrlLauncher launcher(opener);
        // Replaces the process-wide launcher with this local one for the install below.
        platform::installUrlLauncher(&launcher);
        // At once: not when a start's wait of 30 s has run out (the signature check before it
        // takes well under a second).
        QElapsedTimer took;
        took.start();
        testing_support::runTask(rig.updater->install());
        // 20 s lies between the normal run of under a second and the 30 s wait, so a slow machine
        // passes but waiting for the start to time out does not.
        EXPECT_LT(took.elapsed(), 20000);
        // The launcher is a local of this loop pass, so it is unregistered before it goes out of
        // scope. The checks in between are EXPECTs; a failing ASSERT would return before this
        // line.
        platform::installUrlLauncher(nullptr);
        EXPECT_TRUE(rig.log.contains(opener + QStringLiteral(" is not installed")));
        EXPECT_EQ(rig.windowClosed, 0);
        EXPECT_EQ(rig.updater->status(), UpdateStatus::error);
    }
}

TEST(DesktopUpdater, TheWindowGoesOnWhileTheOpenerRuns)
{
    UpdaterRig rig(QStringLiteral("1.2.0"));
    // The second argument makes the opener hold back its exit until go() is called.
    testing_support::ScriptedOpener opener("exit 0", true);
    ASSERT_EQ(rig.runCheck(), UpdateStatus::readyToInstall);
    // install() hands the opener over and returns (an opener run on this thread would never
    // see "go"); the window stays until the opener has answered.
    QCoro::Task<void> install = rig.updater->install();
    // False is the wanted result: for 300 ms the event loop runs and the window is not closed.
    EXPECT_FALSE(waitUntil([&] { return rig.windowClosed > 0; }, 300));
    EXPECT_EQ(rig.updater->status(), UpdateStatus::readyToInstall);
    // Must come before the task is awaited, since install() cannot finish until the opener has
    // exited.
    opener.go();
    testing_support::runTask(std::move(install));
    EXPECT_EQ(rig.windowClosed, 1);
}
