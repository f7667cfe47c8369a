#include "app/services/post_read_back.h"
#include "tests/support/test_helpers.h"

#include <gtest/gtest.h>

#include <stdexcept>

using testing_support::runTask;

namespace {

constexpr int kPostingMember = 42;

PostedEntry postedEntry(qint64 id, int userNo, const char *text)
{
    return PostedEntry{id, userNo, QString::fromUtf8(text)};
}

// Which entry of a list read back (newest first) stands for the post.
TEST(PostReadBack, TheMembersNewestEntryOutsideTheKnownOnesDecides)
{
    struct Case
    {
        const char *name;
        QList<PostedEntry> entries;
        PostedEntry sent;
        QList<qint64> known;
        bool holds;
    };
    const Case cases[] = {
        {"the newest own entry says it", {postedEntry(3, 7, "other"), postedEntry(2, kPostingMember, " hello "), postedEntry(1, kPostingMember, "x")}, postedEntry(0, kPostingMember, "hello"), {}, true},
        {"another listener's entry of that text", {postedEntry(2, 7, "hello")}, postedEntry(0, kPostingMember, "hello"), {}, false},
        {"the newest own entry says something else", {postedEntry(3, kPostingMember, "later"), postedEntry(2, kPostingMember, "hello")}, postedEntry(0, kPostingMember, "hello"), {}, false},
        {"only an entry shown before says it", {postedEntry(2, kPostingMember, "hello"), postedEntry(1, 7, "x")}, postedEntry(0, kPostingMember, "hello"), {2}, false},
        {"a new one above the one shown before", {postedEntry(5, kPostingMember, "hello"), postedEntry(2, kPostingMember, "hello")}, postedEntry(0, kPostingMember, "hello"), {2}, true},
        {"an empty list", {}, postedEntry(0, kPostingMember, "hello"), {}, false},
        {"a rewrite its entry holds", {postedEntry(9, kPostingMember, "new"), postedEntry(8, kPostingMember, "edited")}, postedEntry(8, kPostingMember, "edited"), {}, true},
        {"a rewrite its entry lacks", {postedEntry(9, kPostingMember, "edited"), postedEntry(8, kPostingMember, "old")}, postedEntry(8, kPostingMember, "edited"), {}, false},
        {"a rewrite of an entry not there", {postedEntry(9, kPostingMember, "edited")}, postedEntry(8, kPostingMember, "edited"), {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PostReadBack::holds(c.entries, c.sent, c.known), c.holds);
    }
}

// An answer settles the post without a read-back; without one, the read-back decides, and
// a read-back that fails too leaves the outcome unknown.
TEST(PostReadBack, AnAnswerSettlesAndALostOneIsReadBack)
{
    enum class Read {
        there,
        absent,
        fails
    };
    struct Case
    {
        const char *name;
        WriteAnswer answer;
        Read read;
        WriteOutcome outcome;
        QString reason;
        bool readsBack;
    };
    const auto answered = [](const char *result) {
        WriteAnswer answer;
        answer.result = QString::fromLatin1(result);
        return answer;
    };
    const Case cases[] = {
        {"SUC", answered("SUC"), Read::absent, WriteOutcome::done, {}, false},
        {"ERR", answered("ERR"), Read::there, WriteOutcome::refused, QStringLiteral("ERR"), false},
        {"timed out, there", WriteAnswer::unreadable(QStringLiteral("APIErrorType.timeout")), Read::there, WriteOutcome::done, {}, true},
        {"timed out, absent", WriteAnswer::unreadable(QStringLiteral("APIErrorType.timeout")), Read::absent, WriteOutcome::refused, {}, true},
        {"timed out, read-back fails", WriteAnswer::unreadable(QStringLiteral("APIErrorType.timeout")), Read::fails, WriteOutcome::unknown, {}, true},
        {"an empty result, there", answered(""), Read::there, WriteOutcome::done, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int reads = 0;
        const Read read = c.read;
        const PostReadBack::ReadBack readBack = [&reads, read]() -> QCoro::Task<QList<PostedEntry>> {
            ++reads;
            if (read == Read::fails)
                throw std::runtime_error("no answer");
            QList<PostedEntry> entries;
            if (read == Read::there)
                entries.append(postedEntry(11, kPostingMember, "hello"));
            co_return entries;
        };
        const PostOutcome settled = runTask(PostReadBack::settle(c.answer, postedEntry(0, kPostingMember, "hello"), {}, readBack));
        EXPECT_EQ(settled.outcome, c.outcome);
        EXPECT_EQ(settled.reason, c.reason);
        EXPECT_EQ(reads > 0, c.readsBack);
    }
}

} // namespace
