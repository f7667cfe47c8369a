#pragma once

#include <QString>
#include <QStringList>

#include <compare>
#include <optional>

// A semantic version: major.minor.patch, optionally "-" and dot-separated pre-release
// identifiers, optionally "+" and build identifiers. Ordered by semantic-version precedence:
// numbers numerically, a pre-release below its release, pre-release identifiers one by one
// (numeric below alphanumeric, a shorter list below a longer one with the same start); the
// build part never counts.
class SemanticVersion
{
public:
    // Nothing when text is not a semantic version (leading zeros, empty identifiers,
    // characters outside [0-9A-Za-z-], blanks, a missing part).
    static std::optional<SemanticVersion> parse(const QString &text);

    quint64 major() const { return m_major; }
    quint64 minor() const { return m_minor; }
    quint64 patch() const { return m_patch; }
    const QStringList &preRelease() const { return m_preRelease; }
    const QStringList &build() const { return m_build; }

    std::strong_ordering operator<=>(const SemanticVersion &other) const;
    bool operator==(const SemanticVersion &other) const { return (*this <=> other) == 0; }

private:
    quint64 m_major = 0;
    quint64 m_minor = 0;
    quint64 m_patch = 0;
    QStringList m_preRelease;
    QStringList m_build;
};
