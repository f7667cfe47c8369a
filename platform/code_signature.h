#pragma once

#include <QCoroTask>
#include <QString>

namespace platform {

// The outcome of checking a file's code signature; reason says why it failed.
struct CodeSignatureCheck
{
    bool valid = false;
    QString reason;
};

// Checks that a downloaded program carries a valid code signature of the expected publisher.
// Anything the check cannot establish counts as a failure.
class ICodeSignatureVerifier
{
public:
    virtual ~ICodeSignatureVerifier() = default;
    virtual QCoro::Task<CodeSignatureCheck> verify(QString path) = 0;
};

// The Authenticode signature of a Windows program, checked with osslsigncode against the
// given code-signing roots (never the system's TLS roots), then the publisher: the primary
// signer's subject must equal publisherSubject and, when leafHash ("sha256:<hex>") is given,
// the signer's certificate must have that hash. An empty trust file or no publisher at all
// fails every check.
class OsslsigncodeVerifier final : public ICodeSignatureVerifier
{
public:
    OsslsigncodeVerifier(QString caFile, QString publisherSubject, QString leafHash = {},
                         QString program = QStringLiteral("osslsigncode"));

    QCoro::Task<CodeSignatureCheck> verify(QString path) override;

    // The primary signer's subject in osslsigncode's report, or an empty text.
    static QString signerSubject(const QString &report);

private:
    QString m_caFile;
    QString m_publisherSubject;
    QString m_leafHash;
    QString m_program;
};

} // namespace platform
