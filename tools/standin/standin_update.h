#pragma once

#include "testkit/fake_http_server.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The update server of the stand-in, on the media server's origin. Unless a newer version is
// offered (--update-version X.Y.Z), the update information answers from its data file (the
// running version, so nothing is downloaded). Offered, the information names that version
// and "/install_pc/roziziUpdate<X_Y_Z>.exe" serves the installer built and signed at build
// time by a throwaway test CA; the configuration names that CA and its publisher as the
// trust the application checks installers against.
class StandinUpdate
{
public:
    // The folder of the built installers (DOD_STANDIN_UPDATE_DIR by default).
    explicit StandinUpdate(QString installerDir = QStringLiteral(DOD_STANDIN_UPDATE_DIR));

    static const QString kInformationPath; // "/50/01/GetInfo_Update_Exe.asp" on the app-data server

    // false when version is not of the form the application reads (digits and dots).
    bool offer(const QString &version);
    const std::optional<QString> &offeredVersion() const { return m_version; }

    // The update information while a version is offered.
    std::optional<fakes::FakeReply> information() const;
    // The installer, for the media server's requests under "/install_pc/".
    std::optional<fakes::FakeReply> download(const fakes::RecordedRequest &request) const;
    // "codeSigning" of the configuration: the test CA's file and the publisher.
    QJsonObject codeSigningConfig() const;

    QString installerPath(const QString &name = QStringLiteral("installer.exe")) const;

private:
    QString m_dir;
    std::optional<QString> m_version;
};
