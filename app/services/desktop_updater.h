#pragma once

#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class ICodeSignatureVerifier;
}

// Where the self-updater is in its one cycle of the run.
enum class UpdateStatus {
    idle,
    checking,
    upToDate,
    available,
    downloading,
    readyToInstall,
    dismissed,
    error
};
QString toString(UpdateStatus status);

// The desktop self-updater. Once per run it asks the server for the newest version; when it
// is newer than the running one (semantic-version precedence), it downloads the installer
// to the Downloads folder without asking and checks its code signature there. Only a
// verified installer makes the status readyToInstall, which the title bar shows as a dialog;
// install() checks the signature again, opens the installer through the system and closes
// the window once the system's opener has reported that it opened it. Every failure ends in the status error for the rest of the run; the
// application carries on. Each status change is logged ("update ststus: <name>") and
// notified.
class DesktopUpdater : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    static const QString kAppName; // "VAVRoziziUpdate", the installer file's prefix

    // What the updater works with; the defaults (production()) use the configuration, the
    // update-information request, the user's Downloads folder, osslsigncode and the window.
    struct Seams
    {
        // The newest version the server offers for the running one; nothing when the request
        // failed or the reply was empty.
        std::function<QCoro::Task<std::optional<QString>>(QString runningVersion)> fetchNewestVersion;
        QUrl updateServer;
        std::function<std::optional<QString>()> downloadsFolder;
        std::shared_ptr<platform::ICodeSignatureVerifier> verifier;
        std::function<void()> closeWindow;
    };
    static Seams production();

    explicit DesktopUpdater(Seams seams, QObject *parent = nullptr);
    ~DesktopUpdater() override;

    // Starts the check once; later calls (a rebuilt title bar) do nothing.
    void start(const QString &runningVersion);
    bool hasStarted() const { return m_started; }

    UpdateStatus status() const { return m_status; }
    QString newestVersion() const { return m_newestVersion; }
    QString installerPath() const { return m_installerPath; }
    QString errorMessage() const { return m_errorMessage; }

    // "나중에 하기": the dialog goes for the rest of the run; the file stays.
    void dismiss();
    // Launches the verified installer and, once the system reports it opened, closes the
    // window; only while readyToInstall (or dismissed), and only once at a time. Any failure
    // leaves the window open and the status error.
    QCoro::Task<void> install();

    // The download address of a version: the update server, "/install_pc/roziziUpdate", the
    // version with every "." made "_", ".exe".
    static QUrl downloadUrl(const QUrl &updateServer, const QString &version);

private:
    QCoro::Task<void> run(QString runningVersion);
    QCoro::Task<void> download();
    void setStatus(UpdateStatus status);
    void fail(const QString &message);

    Seams m_seams;
    bool m_started = false;
    bool m_installing = false;
    UpdateStatus m_status = UpdateStatus::idle;
    QString m_newestVersion;
    QString m_installerPath;
    QString m_errorMessage;
};
