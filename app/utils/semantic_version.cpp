/*
 * Parses version text and orders the results. A single anchored pattern decides whether the text
 * is valid and cuts it into parts, so the comparison can rely on well-formed, non-empty
 * identifiers without checking them again. Precedence is settled from the most significant part
 * down, stopping at the first difference.
 */
#include "app/utils/semantic_version.h"

#include <QRegularExpression>

namespace {

bool isNumeric(const QString &identifier)
{
    // Tested by hand because QChar::isDigit also accepts digits of other scripts.
    for (QChar c : identifier) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !identifier.isEmpty();
}

// Nothing when the value does not fit: 18446744073709551615 passes, one more fails.
std::optional<quint64> number(const QString &text)
{
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

std::strong_ordering compareIdentifiers(const QString &a, const QString &b)
{
    const bool numericA = isNumeric(a);
    const bool numericB = isNumeric(b);
    // No conversion to a number, so identifiers of any length compare without overflow: "9" is
    // below "10" because 1 digit is fewer than 2.
    if (numericA && numericB) {
        // Equal-length digit strings without leading zeros compare as text; a longer one is larger.
        if (a.size() != b.size())
            return a.size() <=> b.size();
        return a.compare(b) <=> 0;
    }
    if (numericA != numericB)
        return numericA ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.compare(b, Qt::CaseSensitive) <=> 0; // ASCII order
}

} // namespace

std::optional<SemanticVersion> SemanticVersion::parse(const QString &text)
{
    // Compiled once, on first use. Groups 1 to 3 are the numbers, 4 the pre-release and 5 the
    // build. \z rejects a trailing newline, which $ would let through.
    static const QRegularExpression pattern(QStringLiteral(
        "\\A(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)"
        "(?:-((?:0|[1-9][0-9]*|[0-9]*[A-Za-z-][0-9A-Za-z-]*)(?:\\.(?:0|[1-9][0-9]*|[0-9]*[A-Za-z-][0-9A-Za-z-]*))*))?"
        "(?:\\+([0-9A-Za-z-]+(?:\\.[0-9A-Za-z-]+)*))?\\z"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto major = number(match.captured(1));
    const auto minor = number(match.captured(2));
    const auto patch = number(match.captured(3));
    if (!major || !minor || !patch)
        return std::nullopt; // beyond 64 bits
    SemanticVersion version;
    version.m_major = *major;
    version.m_minor = *minor;
    version.m_patch = *patch;
    if (match.hasCaptured(4) && !match.captured(4).isEmpty())
        version.m_preRelease = match.captured(4).split(QLatin1Char('.'));
    if (match.hasCaptured(5) && !match.captured(5).isEmpty())
        version.m_build = match.captured(5).split(QLatin1Char('.'));
    return version;
}

std::strong_ordering SemanticVersion::operator<=>(const SemanticVersion &other) const
{
    if (const auto c = m_major <=> other.m_major; c != 0)
        return c;
    if (const auto c = m_minor <=> other.m_minor; c != 0)
        return c;
    if (const auto c = m_patch <=> other.m_patch; c != 0)
        return c;
    // true orders above false, so the side without a pre-release is greater: 1.0.0-rc < 1.0.0. Two
    // releases come out equal.
    if (m_preRelease.isEmpty() || other.m_preRelease.isEmpty())
        return m_preRelease.isEmpty() <=> other.m_preRelease.isEmpty();
    for (qsizetype i = 0; i < m_preRelease.size() && i < other.m_preRelease.size(); ++i) {
        if (const auto c = compareIdentifiers(m_preRelease.at(i), other.m_preRelease.at(i)); c != 0)
            return c;
    }
    // All shared identifiers are equal here: alpha < alpha.1.
    return m_preRelease.size() <=> other.m_preRelease.size();
}
