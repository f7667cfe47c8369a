/*
 * Runs the update cycle as a chain of coroutines: start() launches run(), which compares the
 * versions and goes on into download(), while install() is a separate call for when an installer
 * is ready. The version request, server address, folder, signature check and window come through
 * Seams; the download itself uses the platform's network manager. Paths and messages are stored
 * before the status changes, because setStatus() notifies the listeners. The updater may be
 * destroyed while a coroutine waits, so code that resumes checks a QPointer before it touches a
 * member.
 */
#include "app/services/desktop_updater.h"

#include "app/apis/api_get_info_update_exe.h"
#include "app/models/model_exe_update_info.h"
#include "app/utils/logger.h"
#include "app/utils/semantic_version.h"
#include "platform/app_config.h"
#include "platform/code_signature.h"
#include "platform/network_access.h"
#include "platform/platform_services.h"
#include "platform/url_launcher.h"
#include "toolkit/completer.h"
#include "toolkit/fire_and_forget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace {

constexpr auto kTag = "DesktopUpdater";

// A failed call, a missing or empty reply and an exception while reading it all give nullopt,
// which run() takes as no answer.
QCoro::Task<std::optional<QString>> fetchFromServer(QString runningVersion)
{
    APIGetInfoUpdateExe api;
    const APIResponse<QJsonObject> response = co_await api.getData(runningVersion);
    if (!response.success || !response.value || response.value->isEmpty())
        co_return std::nullopt;
    try {
        // toObject() gives an empty object when the entry is missing or is no object, so
        // fromJson() has to cope with that too.
        const ModelExeUpdateInfo info = ModelExeUpdateInfo::fromJson(response.value->value(QStringLiteral("ExeUpdateInfo")).toObject());
        co_return info.serverVer;
    } catch (const std::exception &e) {
        Logger::error(kTag, QStringLiteral("unreadable update information: ") + QString::fromUtf8(e.what()));
        co_return std::nullopt;
    }
}

// Moves the checked file over the final name in one step (an existing file is replaced).
bool replaceFile(const QString &from, const QString &to)
{
    std::error_code error;
    // The error_code form reports failure without throwing. A rename is a single step only within
    // one file system, which is why download() makes its temporary file in the target's own
    // folder.
    std::filesystem::rename(std::filesystem::path(from.toStdString()), std::filesystem::path(to.toStdString()), error);
    return !error;
}

} // namespace

const QString DesktopUpdater::kAppName = QStringLiteral("VAVRoziziUpdate");

QString toString(UpdateStatus status)
{
    switch (status) {
    case UpdateStatus::idle:
        return QStringLiteral("idle");
    case UpdateStatus::checking:
        return QStringLiteral("checking");
    case UpdateStatus::upToDate:
        return QStringLiteral("upToDate");
    case UpdateStatus::available:
        return QStringLiteral("available");
    case UpdateStatus::downloading:
        return QStringLiteral("downloading");
    case UpdateStatus::readyToInstall:
        return QStringLiteral("readyToInstall");
    case UpdateStatus::dismissed:
        return QStringLiteral("dismissed");
    case UpdateStatus::error:
        return QStringLiteral("error");
    }
    return {};
}

DesktopUpdater::Seams DesktopUpdater::production()
{
    Seams seams;
    seams.fetchNewestVersion = fetchFromServer;
    // Without a configuration the server address and the verifier stay empty, and without a
    // verifier neither download() nor install() accepts an installer.
    const platform::AppConfig *config = platform::hasConfig() ? &platform::config() : nullptr;
    if (config) {
        seams.updateServer = config->updateServer;
        seams.verifier = std::make_shared<platform::OsslsigncodeVerifier>(config->codeSigningCaFile, config->codeSigningPublisher,
                                                                          config->codeSigningLeafHash);
    }
    seams.downloadsFolder = []() -> std::optional<QString> {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        // mkpath() also succeeds when the folder already exists, so only a folder that cannot be
        // made gives nullopt here.
        if (folder.isEmpty() || !QDir().mkpath(folder))
            return std::nullopt;
        return folder;
    };
    seams.closeWindow = [] { platform::windowManager().close(); };
    return seams;
}

DesktopUpdater::DesktopUpdater(Seams seams, QObject *parent)
    : ChangeNotifier(parent)
    , m_seams(std::move(seams))
{
}

DesktopUpdater::~DesktopUpdater() = default;

// Version "1.2.3" gives the path "/install_pc/roziziUpdate1_2_3.exe". The text goes in without
// further checks, so run() parses it as a version first.
QUrl DesktopUpdater::downloadUrl(const QUrl &updateServer, const QString &version)
{
    QString name = version;
    name.replace(QLatin1Char('.'), QLatin1Char('_'));
    return platform::AppConfig::join(updateServer, QStringLiteral("/install_pc/roziziUpdate") + name + QStringLiteral(".exe"));
}

void DesktopUpdater::start(const QString &runningVersion)
{
    // m_started is never reset, so a cycle that ended without an installer is not tried again in
    // this run.
    if (m_started)
        return;
    m_started = true;
    toolkit::fireAndForget(run(runningVersion), QString::fromLatin1(kTag));
}

void DesktopUpdater::setStatus(UpdateStatus status)
{
    if (m_status == status)
        return;
    // Set before notifying, so that a listener that reads status() sees the new value. An
    // unchanged status is neither logged nor notified.
    m_status = status;
    Logger::debug(kTag, QStringLiteral("update ststus: ") + toString(status));
    notifyListeners();
}

void DesktopUpdater::fail(const QString &message)
{
    // The message comes first, so that listeners told of the error status can already read it.
    m_errorMessage = message;
    Logger::error(kTag, message);
    setStatus(UpdateStatus::error);
}

QCoro::Task<void> DesktopUpdater::run(QString runningVersion)
{
    // Becomes null when the updater is destroyed during a wait; the coroutine would otherwise
    // resume on a dead object.
    QPointer<DesktopUpdater> self(this);
    setStatus(UpdateStatus::checking);
    if (!m_seams.fetchNewestVersion)
        co_return;
    const std::optional<QString> newest = co_await m_seams.fetchNewestVersion(runningVersion);
    if (!self || !newest)
        co_return; // no answer: the cycle ends silently, still checking
    Logger::debug(kTag, QStringLiteral("current version: ") + runningVersion + QStringLiteral(", server version: ") + *newest);
    const auto running = SemanticVersion::parse(runningVersion);
    const auto offered = SemanticVersion::parse(*newest);
    if (!running || !offered) {
        // Names the text that did not parse; when neither did, the running version is shown.
        fail(QStringLiteral("not a semantic version: ") + (running ? *newest : runningVersion));
        co_return;
    }
    // Only a text that parsed as a version goes into an address or a file name.
    m_newestVersion = *newest;
    // Compared as versions, not as text: running 1.10.0 and offered 1.9.0 counts as up to date,
    // although "1.9.0" sorts later as a string. An older offer is therefore never installed over a
    // newer program.
    if (*offered <= *running) {
        setStatus(UpdateStatus::upToDate);
        co_return;
    }
    setStatus(UpdateStatus::available);
    co_await download();
}

QCoro::Task<void> DesktopUpdater::download()
{
    QPointer<DesktopUpdater> self(this);
    setStatus(UpdateStatus::downloading);
    const QUrl url = downloadUrl(m_seams.updateServer, m_newestVersion);
    Logger::debug(kTag, QStringLiteral("download url: ") + url.toString());
    // What comes from there is run on this machine.
    if (!platform::isHttpsOrLoopback(m_seams.updateServer)) {
        fail(QStringLiteral("the update server must be an https address"));
        co_return;
    }
    const std::optional<QString> folder = m_seams.downloadsFolder ? m_seams.downloadsFolder() : std::nullopt;
    if (!folder) {
        Logger::error(kTag, QStringLiteral("Unable to get downloads directory"));
        co_return;
    }
    // The file name keeps the version's dots, unlike the address, and takes its suffix from the
    // address: version 1.2.3 becomes "VAVRoziziUpdate-1.2.3.exe".
    const QString target = QDir(*folder).absoluteFilePath(kAppName + QLatin1Char('-') + m_newestVersion + QStringLiteral(".")
                                                          + QFileInfo(url.path()).suffix());

    // The body goes to a hidden file beside the target; only a checked installer takes the name.
    auto part = std::make_shared<QTemporaryFile>(QDir(*folder).absoluteFilePath(QStringLiteral(".") + kAppName + QStringLiteral("-XXXXXX.part")));
    // open() creates the file under a unique name. It is removed when the last owner of part goes,
    // so the early returns below need no clean-up of their own.
    if (!part->open()) {
        fail(QStringLiteral("cannot write to the downloads directory"));
        co_return;
    }
    QNetworkRequest request(url);
    QPointer<QNetworkReply> reply = platform::networkAccessManager().get(request);
    auto writeFailed = std::make_shared<bool>(false);
    // The body is written chunk by chunk, so the whole installer is never held in memory. The
    // lambda shares part and writeFailed with the coroutine, and having reply as context ends the
    // connection with the reply.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, part, writeFailed] {
        const QByteArray chunk = reply->readAll();
        // The chunk is read in any case, but only the body of a 200 answer reaches the file, so an
        // error page is not taken for an installer. A short write is only noted here and judged
        // after the download has finished.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200 && part->write(chunk) != chunk.size())
            *writeFailed = true;
    });
    toolkit::Completer<bool> finished;
    QObject::connect(reply, &QNetworkReply::finished, reply, [finished]() mutable { finished.complete(true); });
    const bool done = co_await finished;
    Q_UNUSED(done);
    // Either the updater or the reply may have gone during the wait, and both are used below.
    if (!self || !reply)
        co_return;
    // The deletion waits for the event loop, so the reply can still be read in the checks that
    // follow.
    reply->deleteLater();
    const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status code means that no HTTP answer came at all, for example when the host could not be
    // reached.
    if (!code.isValid()) {
        fail(QStringLiteral("the installer could not be downloaded"));
        co_return;
    }
    if (code.toInt() != 200) {
        fail(QStringLiteral("There was an issue downloading the file, please try again later.\nCode ") + QString::number(code.toInt()));
        co_return;
    }
    // A connection can still break after a 200 status, which error() shows. Writes are buffered,
    // so a full disk may come to light only at flush(), and the signature check needs the complete
    // file on disk.
    if (reply->error() != QNetworkReply::NoError || *writeFailed || !part->flush()) {
        fail(QStringLiteral("the installer could not be downloaded"));
        co_return;
    }
    part->close();

    platform::ICodeSignatureVerifier *verifier = m_seams.verifier.get();
    if (!verifier) {
        fail(QStringLiteral("no code-signature check for the installer"));
        co_return;
    }
    auto keepVerifier = m_seams.verifier; // the check outlives a change of seams
    const platform::CodeSignatureCheck check = co_await verifier->verify(part->fileName());
    if (!self)
        co_return;
    if (!check.valid) {
        fail(QStringLiteral("the downloaded installer is not signed by the publisher: ") + check.reason);
        co_return; // the temporary file goes with part
    }
    // The rename comes only after the check, so the final name never refers to an unchecked
    // download, and a failed check leaves an earlier file of that name alone.
    if (!replaceFile(part->fileName(), target)) {
        fail(QStringLiteral("cannot write the installer to ") + target);
        co_return;
    }
    // The file now lives under target; part still knows the old name and must not try to remove it
    // when it is destroyed.
    part->setAutoRemove(false);
    // Stored before the status, since a listener may call install() as soon as it hears of
    // readyToInstall.
    m_installerPath = target;
    setStatus(UpdateStatus::readyToInstall);
}

void DesktopUpdater::dismiss()
{
    // In any other status this does nothing. m_installerPath is kept, so install() still works
    // after a dismissal.
    if (m_status == UpdateStatus::readyToInstall)
        setStatus(UpdateStatus::dismissed);
}

QCoro::Task<void> DesktopUpdater::install()
{
    // m_installing is set before the first wait and not cleared again, so a second click during
    // the signature check cannot open the installer twice.
    if (m_installing || (m_status != UpdateStatus::readyToInstall && m_status != UpdateStatus::dismissed))
        co_return;
    m_installing = true;
    QPointer<DesktopUpdater> self(this);
    // The file may have been moved or deleted since the download, as the dialog can stay open for
    // long.
    if (m_installerPath.isEmpty() || !QFileInfo(m_installerPath).isFile()) {
        fail(QStringLiteral("Installer does not exists, you have to download it first"));
        co_return;
    }
    // The file lay in a folder other programs write to since it was checked.
    auto keepVerifier = m_seams.verifier;
    if (!keepVerifier) {
        fail(QStringLiteral("no code-signature check for the installer"));
        co_return;
    }
    const platform::CodeSignatureCheck check = co_await keepVerifier->verify(m_installerPath);
    if (!self)
        co_return;
    if (!check.valid) {
        fail(QStringLiteral("the installer is not signed by the publisher: ") + check.reason);
        co_return;
    }
    // The window closes only once the system has opened the installer; until then the
    // radio goes on, and on a failure it goes on for good.
    const bool opened = co_await platform::urlLauncher().openLocalFile(QFileInfo(m_installerPath).absoluteFilePath());
    if (!self)
        co_return;
    if (!opened) {
        fail(QStringLiteral("the system cannot open the installer"));
        co_return;
    }
    // An empty closeWindow leaves the window open; calling an empty std::function would throw.
    if (m_seams.closeWindow)
        m_seams.closeWindow();
}
