/*
 * Offers a pretend newer version to the application and serves the matching installer from a local
 * folder. Until offer() accepts a version, information() returns nothing and download() finds no
 * installer. Both read the same stored version, so the announced number and the served path agree.
 */
#include "tools/standin/standin_update.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

const QString StandinUpdate::kInformationPath = QStringLiteral("/50/01/GetInfo_Update_Exe.asp");

StandinUpdate::StandinUpdate(QString installerDir)
    : m_dir(std::move(installerDir))
{
}

bool StandinUpdate::offer(const QString &version)
{
    // Three groups of one to six digits: "1.20.3" passes, "1.2" does not. \z also refuses a
    // trailing newline, which $ would let through. A refused version leaves an earlier offer in
    // place.
    static const QRegularExpression form(QStringLiteral("\\A[0-9]{1,6}(\\.[0-9]{1,6}){2}\\z"));
    if (!form.match(version).hasMatch())
        return false;
    m_version = version;
    return true;
}

QString StandinUpdate::installerPath(const QString &name) const
{
    return QDir(m_dir).filePath(name);
}

std::optional<fakes::FakeReply> StandinUpdate::information() const
{
    if (!m_version)
        return std::nullopt;
    const QJsonObject reply{{QStringLiteral("ExeUpdateInfo"), QJsonObject{{QStringLiteral("ServerVer"), *m_version}}}};
    return fakes::FakeReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

std::optional<fakes::FakeReply> StandinUpdate::download(const fakes::RecordedRequest &request) const
{
    if (!request.path.startsWith(QLatin1String("/install_pc/")))
        return std::nullopt;
    // Version 1.20.3 is served only as "/install_pc/roziziUpdate1_20_3.exe".
    QString name = m_version.value_or(QString());
    name.replace(QLatin1Char('.'), QLatin1Char('_'));
    // Without the m_version test, an empty name would make "roziziUpdate.exe" match before
    // anything is offered.
    if (!m_version || request.path != QStringLiteral("/install_pc/roziziUpdate") + name + QStringLiteral(".exe"))
        return fakes::FakeReply::text("not found", 404);
    QFile file(installerPath());
    if (!file.open(QIODevice::ReadOnly))
        return fakes::FakeReply::text("the installer was not built", 503);
    return fakes::FakeReply::bytes(file.readAll(), "application/vnd.microsoft.portable-executable");
}

QJsonObject StandinUpdate::codeSigningConfig() const
{
    QFile publisher(installerPath(QStringLiteral("publisher.txt")));
    // Trimming drops a line end after the name; an unreadable file gives an empty publisher.
    const QString subject = publisher.open(QIODevice::ReadOnly) ? QString::fromUtf8(publisher.readAll()).trimmed() : QString();
    return QJsonObject{{QStringLiteral("caFile"), installerPath(QStringLiteral("ca.pem"))}, {QStringLiteral("publisher"), subject}};
}
