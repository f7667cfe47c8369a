/*
 * Runs an outside checker on a file and turns its outcome and printed report into a verdict with a
 * reason. The settings and the file are tested before the program is started, and the signer named
 * in the report is compared only after a successful run. Each step that fails ends the coroutine
 * with its own reason, so only the last return gives a valid result.
 */
#include "platform/code_signature.h"

#include "platform/program_run.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace platform {

namespace {

constexpr int kVerifyTimeoutMs = 30000;

} // namespace

OsslsigncodeVerifier::OsslsigncodeVerifier(QString caFile, QString publisherSubject, QString leafHash, QString program)
    : m_caFile(std::move(caFile))
    , m_publisherSubject(std::move(publisherSubject))
    , m_leafHash(std::move(leafHash))
    , m_program(std::move(program))
{
}

QString OsslsigncodeVerifier::signerSubject(const QString &report)
{
    // "Signer's certificate:" is followed by the signers of the primary signature, #0 first.
    const qsizetype start = report.indexOf(QLatin1String("Signer's certificate:"));
    if (start < 0)
        return {};
    // The capture stops at the line's end: "Signer #0:", then "Subject: /CN=A/O=B" on the next
    // line, gives "/CN=A/O=B". Matching from start skips any "Signer #0:" printed before the
    // heading.
    static const QRegularExpression subject(QStringLiteral("Signer #0:\\s*\\n\\s*Subject:\\s*([^\\n]*)"));
    const QRegularExpressionMatch match = subject.match(report, start);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

QCoro::Task<CodeSignatureCheck> OsslsigncodeVerifier::verify(QString path)
{
    if (m_caFile.isEmpty() || !QFileInfo(m_caFile).isFile())
        co_return CodeSignatureCheck{false, QStringLiteral("no code-signing trust anchors configured")};
    // One of the two is enough: with only a hash, the subject comparison below is skipped and the
    // program's own hash check decides.
    if (m_publisherSubject.isEmpty() && m_leafHash.isEmpty())
        co_return CodeSignatureCheck{false, QStringLiteral("no publisher configured")};
    if (!QFileInfo(path).isFile())
        co_return CodeSignatureCheck{false, QStringLiteral("no such file")};

    QStringList arguments{QStringLiteral("verify"), QStringLiteral("-CAfile"), m_caFile};
    if (!m_leafHash.isEmpty())
        arguments << QStringLiteral("-require-leaf-hash") << m_leafHash;
    // The path goes last as one argument; no shell sees it.
    arguments << QStringLiteral("-in") << path;

    QProcess process;
    // Both output streams land in the one text that readAll() returns below.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProgram(m_program);
    process.setArguments(arguments);
    const ProgramRun run = co_await runProgram(process, kVerifyTimeoutMs);
    if (!run.started)
        co_return CodeSignatureCheck{false, QStringLiteral("cannot run ") + m_program + QStringLiteral(" (") + run.error + QLatin1Char(')')};
    if (!run.finished)
        co_return CodeSignatureCheck{false, QStringLiteral("the signature check did not finish")};
    const QString report = QString::fromUtf8(process.readAll());
    if (!run.succeeded)
        co_return CodeSignatureCheck{false, QStringLiteral("no valid signature of a trusted publisher")};
    if (!m_publisherSubject.isEmpty()) {
        const QString signer = signerSubject(report);
        // An exact comparison, order and case included: "/O=B/CN=A" does not pass for "/CN=A/O=B".
        // A report without a signer gives an empty text, which cannot equal the non-empty subject.
        if (signer != m_publisherSubject)
            co_return CodeSignatureCheck{false, QStringLiteral("signed by another publisher: ") + signer};
    }
    co_return CodeSignatureCheck{true, {}};
}

} // namespace platform
