/*
 * The tests check which texts parse accepts, then how the parsed versions compare. parse answers
 * with an optional, so malformed text gives no value instead of a guessed version.
 */
#include "app/utils/semantic_version.h"

#include <gtest/gtest.h>

TEST(SemanticVersion, ReadsOnlyWellFormedVersions)
{
    const char *readable[] = {"0.0.0", "1.2.3", "10.20.30", "1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-0.3.7", "1.0.0-x-y.7.z.92",
                              "1.0.0+100", "1.0.0-beta+exp.sha.5114f85", "1.0.0+21AF26D3----117B344092BD"};
    for (const char *text : readable)
        EXPECT_TRUE(SemanticVersion::parse(QString::fromLatin1(text))) << text;
    // Nothing is trimmed or repaired: a leading zero, an empty part, a space or a newline is
    // enough to fail, and so is a number of twenty digits, too large for 64 bits.
    const char *unreadable[] = {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.02.3", "1.2.03", "1.2.3-", "1.2.3-01", "1.2.3-a..b",
                                "1.2.3+", "1.2.3+a..b", " 1.2.3", "1.2.3\n", "v1.2.3", "1.2.3-a/b", "1.2.3/../x", "a.b.c",
                                "99999999999999999999.0.0"};
    for (const char *text : unreadable)
        EXPECT_FALSE(SemanticVersion::parse(QString::fromLatin1(text))) << text;
}

TEST(SemanticVersion, OrdersByPrecedence)
{
    // Each is lower than the next.
    const char *ascending[] = {"0.0.0", "0.0.1", "0.9.9", "1.0.0-0", "1.0.0-2", "1.0.0-10", "1.0.0-alpha", "1.0.0-alpha.1",
                               "1.0.0-alpha.beta", "1.0.0-beta", "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1", "1.0.0",
                               "1.0.1", "1.1.0", "1.10.0", "2.0.0"};
    // Neighbours are compared, so the order of the list matters: numbers compare as numbers (2
    // before 10) and stand below words, and a pre-release stands below its release.
    for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
        const auto low = SemanticVersion::parse(QString::fromLatin1(ascending[i]));
        const auto high = SemanticVersion::parse(QString::fromLatin1(ascending[i + 1]));
        // Both have to be there before they are dereferenced.
        ASSERT_TRUE(low && high);
        EXPECT_LT(*low, *high) << ascending[i] << " < " << ascending[i + 1];
        EXPECT_GT(*high, *low);
    }
    // The build part never counts.
    EXPECT_EQ(*SemanticVersion::parse(QStringLiteral("1.0.0+100")), *SemanticVersion::parse(QStringLiteral("1.0.0")));
    EXPECT_EQ(*SemanticVersion::parse(QStringLiteral("1.0.0-rc.1+a")), *SemanticVersion::parse(QStringLiteral("1.0.0-rc.1+b")));
}
