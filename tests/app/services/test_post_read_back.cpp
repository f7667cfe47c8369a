#include "app/services/member_doubts.h"
#include "app/services/post_read_back.h"
#include "testkit/fake_time.h"
#include "toolkit/fire_and_forget.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

constexpr int kPostingMember = 42;
constexpr int kOther = 7;

PostedEntry postedEntry(qint64 id, int userNo, const char *text, const char *place = "")
{
    return PostedEntry{id, userNo, QString::fromUtf8(text), QString::fromUtf8(place)};
}

// Which entries of a list read back stand for a post, against what was there before it.
TEST(PostReadBack, OnlyANewerEntryOfTheMemberSayingItInItsPlaceIsThePost)
{
    using Found = PostReadBack::Found;
    struct Case
    {
        const char *name;
        QList<PostedEntry> entries;
        PostedEntry sent;
        PostBaseline before;
        Found found;
        qint64 entryId;
    };
    const PostedEntry hello = postedEntry(0, kPostingMember, "hello", "1/0/2101");
    const Case cases[] = {
        {"a newer own entry says it", {postedEntry(9, kOther, "x"), postedEntry(8, kPostingMember, " hello ", "1/0/2101")}, hello, PostBaseline::of({5}), Found::there, 8},
        {"another listener's entry of that text", {postedEntry(8, kOther, "hello", "1/0/2101")}, hello, PostBaseline::of({5}), Found::notThere, 0},
        {"an identical earlier post known before", {postedEntry(5, kPostingMember, "hello", "1/0/2101")}, hello, PostBaseline::of({5}), Found::notThere, 0},
        {"an identical earlier post older than the newest known", {postedEntry(3, kPostingMember, "hello", "1/0/2101")}, hello, PostBaseline::of({5}), Found::notThere, 0},
        {"an identical newer one on another programme", {postedEntry(8, kPostingMember, "hello", "1/0/3004")}, hello, PostBaseline::of({5}), Found::notThere, 0},
        {"newer entries of the member, none saying it", {postedEntry(8, kPostingMember, "later", "1/0/2101")}, hello, PostBaseline::of({5}), Found::notThere, 0},
        {"an empty list before", {postedEntry(1, kPostingMember, "hello", "1/0/2101")}, hello, PostBaseline::of({}), Found::there, 1},
        {"one of its content waiting for its echo", {postedEntry(8, kPostingMember, "hello", "1/0/2101")}, hello, PostBaseline::of({5}, 1), Found::notThere, 0},
        {"one waiting and the post", {postedEntry(9, kPostingMember, "hello", "1/0/2101"), postedEntry(8, kPostingMember, "hello", "1/0/2101")}, hello, PostBaseline::of({5}, 1), Found::there, 9},
        {"nothing known before, none saying it", {postedEntry(8, kPostingMember, "later", "1/0/2101")}, hello, PostBaseline{}, Found::notThere, 0},
        {"nothing known before, an entry saying it", {postedEntry(3, kPostingMember, "hello", "1/0/2101")}, hello, PostBaseline{}, Found::unsure, 0},
        {"a rewrite its entry holds", {postedEntry(9, kPostingMember, "new"), postedEntry(8, kPostingMember, "edited")}, postedEntry(8, kPostingMember, "edited"), PostBaseline{}, Found::there, 8},
        {"a rewrite its entry lacks", {postedEntry(9, kPostingMember, "edited"), postedEntry(8, kPostingMember, "old")}, postedEntry(8, kPostingMember, "edited"), PostBaseline{}, Found::notThere, 0},
        // The server holds a post as it went on the wire: a straight apostrophe as '‘', a half
        // of a surrogate pair as the encoder writes it.
        {"an apostrophe, echoed as the wire has it", {postedEntry(8, kPostingMember, "it‘s ok", "1/0/2101")}, postedEntry(0, kPostingMember, "it's ok", "1/0/2101"), PostBaseline::of({5}), Found::there, 8},
        {"'‘' typed, held as such", {postedEntry(8, kPostingMember, "it‘s ok", "1/0/2101")}, postedEntry(0, kPostingMember, "it‘s ok", "1/0/2101"), PostBaseline::of({5}), Found::there, 8},
        {"blanks and a line break", {postedEntry(8, kPostingMember, "first\nsecond", "1/0/2101")}, postedEntry(0, kPostingMember, "  first\nsecond \n", "1/0/2101"), PostBaseline::of({5}), Found::there, 8},
        {"an emoji", {postedEntry(8, kPostingMember, "좋아요 😀", "1/0/2101")}, postedEntry(0, kPostingMember, "좋아요 😀", "1/0/2101"), PostBaseline::of({5}), Found::there, 8},
        {"a cut emoji", {PostedEntry{8, kPostingMember, QString::fromUtf8(QString::fromUtf16(u"cut \xD83D").toUtf8()), QStringLiteral("1/0/2101")}}, PostedEntry{0, kPostingMember, QString::fromUtf16(u"cut \xD83D"), QStringLiteral("1/0/2101")}, PostBaseline::of({5}), Found::there, 8},
        {"a rewrite with an apostrophe", {postedEntry(8, kPostingMember, "don‘t")}, postedEntry(8, kPostingMember, "don't"), PostBaseline{}, Found::there, 8},
        {"a rewrite of an entry not there", {postedEntry(9, kPostingMember, "edited")}, postedEntry(8, kPostingMember, "edited"), PostBaseline{}, Found::notThere, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qint64 entryId = 0;
        EXPECT_EQ(PostReadBack::find(c.entries, c.sent, c.before, &entryId), c.found);
        EXPECT_EQ(entryId, c.entryId);
    }
}

// A server as one post meets it: its list (an identical earlier post of the member and
// another listener's entry), the write's answer, when the write is carried out and whether the
// list can be read.
struct FakeList
{
    enum class Commit {
        atOnce,
        afterFirstLook, // after the answer's wait, before the second look
        never
    };
    std::optional<QString> answer;
    Commit commit = Commit::atOnce;
    bool readable = true;
    bool beforeReadable = true;
    QList<PostedEntry> entries{postedEntry(6, kOther, "x"), postedEntry(5, kPostingMember, "hello")};
    int writes = 0;
    int reads = 0;

    PostReadBack::Post post(const char *text = "hello")
    {
        PostReadBack::Post post;
        post.sent = postedEntry(0, kPostingMember, text);
        post.readBack = [this]() -> QCoro::Task<QList<PostedEntry>> {
            ++reads;
            if (!readable)
                throw std::runtime_error("no answer");
            const QList<PostedEntry> now = entries;
            if (commit == Commit::afterFirstLook && reads == 1)
                entries.prepend(postedEntry(7, kPostingMember, "hello"));
            co_return now;
        };
        post.before = [this]() -> QCoro::Task<PostBaseline> {
            if (!beforeReadable)
                co_return PostBaseline{};
            co_return PostBaseline::of({6, 5});
        };
        post.write = [this, text = QString::fromUtf8(text)]() -> QCoro::Task<WriteAnswer> {
            ++writes;
            if (commit == Commit::atOnce)
                entries.prepend(PostedEntry{7, kPostingMember, text, {}});
            WriteAnswer written;
            if (answer)
                written.result = answer;
            else
                written.failure = QStringLiteral("APIErrorType.timeout");
            co_return written;
        };
        return post;
    }
};

class PostRun : public ::testing::Test
{
protected:
    void SetUp() override { MemberDoubts::resetForTesting(); }
    void TearDown() override { MemberDoubts::resetForTesting(); }

    // Runs the post to its end, the virtual clock going on a second at a time.
    PostOutcome run(PostReadBack::Post post)
    {
        auto out = std::make_shared<std::optional<PostOutcome>>();
        toolkit::fireAndForget(
            [](QCoro::Task<PostOutcome> running, std::shared_ptr<std::optional<PostOutcome>> result) -> QCoro::Task<void> {
                *result = co_await std::move(running);
            }(PostReadBack::run(std::move(post)), out),
            QStringLiteral("test"));
        for (int second = 0; second < 20 && !out->has_value(); ++second)
            time.advance(1000);
        EXPECT_TRUE(out->has_value());
        return out->value_or(PostOutcome{});
    }

    fakes::VirtualTime time;
};

// An answer settles the post without a read-back. Without one the list is read back, and once
// more a little later when the post is not there yet: a server that carries the write out after
// the answer's wait is read as having made it. A list that cannot be read, or an identical entry
// when what was there before is not known, leaves the outcome unknown. A post that got no answer
// and was not found made stays in the member's doubts; an answer or a post found clears them.
TEST_F(PostRun, AnAnswerSettlesAndALostOneIsReadBackTwiceBeforeItFails)
{
    using Commit = FakeList::Commit;
    struct Case
    {
        const char *name;
        std::optional<QString> answer;
        Commit commit;
        bool readable;
        bool beforeReadable;
        WriteOutcome outcome;
        QString reason;
        int reads;
    };
    const Case cases[] = {
        {"SUC", QStringLiteral("SUC"), Commit::atOnce, true, true, WriteOutcome::done, {}, 0},
        {"ERR", QStringLiteral("ERR"), Commit::never, true, true, WriteOutcome::refused, QStringLiteral("ERR"), 0},
        {"no answer, made", std::nullopt, Commit::atOnce, true, true, WriteOutcome::done, {}, 1},
        {"an empty result, made", QString(), Commit::atOnce, true, true, WriteOutcome::done, {}, 1},
        {"no answer, made after the wait", std::nullopt, Commit::afterFirstLook, true, true, WriteOutcome::done, {}, 2},
        {"no answer, never made beside an identical earlier post", std::nullopt, Commit::never, true, true, WriteOutcome::refused, {}, 2},
        {"no answer, the list unreadable", std::nullopt, Commit::atOnce, false, true, WriteOutcome::unknown, {}, 1},
        {"no answer, nothing known before and an identical earlier post", std::nullopt, Commit::never, true, false, WriteOutcome::unknown, {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeList list;
        list.answer = c.answer;
        list.commit = c.commit;
        list.readable = c.readable;
        list.beforeReadable = c.beforeReadable;
        MemberDoubts::resetForTesting();
        const PostOutcome posted = run(list.post());
        EXPECT_EQ(posted.outcome, c.outcome);
        EXPECT_EQ(posted.reason, c.reason);
        EXPECT_EQ(list.reads, c.reads);
        EXPECT_EQ(list.writes, 1);
        EXPECT_EQ(PostReadBack::inDoubt(QString(), list.post().sent), !c.answer && c.outcome != WriteOutcome::done);
        if (c.reads > 0 && c.outcome == WriteOutcome::done) {
            EXPECT_EQ(posted.entryId, 7);
        }
    }
}

// The member's next post of the same content after an unknown outcome reads that one back
// first, whatever screen it comes from: there, it is done without a write; not there, it is
// written; unreadable again, unknown without a write. A post of other content, of another kind
// or by another member is written at once, and a sign-out takes the member's doubts.
TEST_F(PostRun, APostAfterAnUnknownOutcomeReadsItBackBeforeWritingAgain)
{
    struct Case
    {
        const char *name;
        bool madeMeanwhile;
        bool readable;
        const char *text;
        QString kind;
        int member;
        bool signedOut;
        WriteOutcome outcome;
        int writes;
    };
    const Case cases[] = {
        {"made meanwhile", true, true, "hello", {}, kPostingMember, false, WriteOutcome::done, 0},
        {"made meanwhile, sent as typed with blanks", true, true, " hello ", {}, kPostingMember, false, WriteOutcome::done, 0},
        {"not made", false, true, "hello", {}, kPostingMember, false, WriteOutcome::done, 1},
        {"unreadable again", true, false, "hello", {}, kPostingMember, false, WriteOutcome::unknown, 0},
        {"another text", true, true, "other", {}, kPostingMember, false, WriteOutcome::done, 1},
        {"another kind", true, true, "hello", QStringLiteral("reply/1/8"), kPostingMember, false, WriteOutcome::done, 1},
        {"another member", true, true, "hello", {}, kOther, false, WriteOutcome::done, 1},
        {"after the member's sign-out", true, true, "hello", {}, kPostingMember, true, WriteOutcome::done, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MemberDoubts::resetForTesting();
        FakeList list;
        list.commit = c.madeMeanwhile ? FakeList::Commit::atOnce : FakeList::Commit::never;
        list.readable = false;
        const PostOutcome first = run(list.post());
        ASSERT_EQ(first.outcome, WriteOutcome::unknown);
        ASSERT_TRUE(PostReadBack::inDoubt(QString(), list.post().sent));
        if (c.signedOut)
            MemberDoubts::forgetMember(kPostingMember);

        list.readable = c.readable;
        list.answer = QStringLiteral("SUC");
        list.commit = FakeList::Commit::atOnce;
        list.writes = 0;
        PostReadBack::Post next = list.post(c.text);
        next.kind = c.kind;
        next.sent.userNo = c.member;
        const PostOutcome posted = run(next);
        EXPECT_EQ(posted.outcome, c.outcome);
        EXPECT_EQ(list.writes, c.writes);
        // Found, the doubt goes; unknown again, it stays.
        if (c.writes == 0) {
            EXPECT_EQ(PostReadBack::inDoubt(QString(), list.post().sent), c.outcome == WriteOutcome::unknown);
        }
    }
}

} // namespace
