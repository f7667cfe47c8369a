/*
 * Decides whether a post reached the server, and keeps a post whose fate is unknown from being
 * made twice. A run first looks for a doubt left by an earlier run, then takes the baseline,
 * writes, and has the answer settled; without a usable answer the list is read and compared with
 * that baseline. The baseline has to come before the write, or it could already hold the new post
 * and hide it. MemberDoubts carries a doubt from one run to the next, under a key built from the
 * same text form the comparison uses.
 */
#include "app/services/post_read_back.h"

#include "app/apis/api_base.h"
#include "app/services/member_doubts.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"

#include <QSet>

#include <algorithm>
#include <exception>
#include <optional>

namespace {

constexpr auto kTag = "PostReadBack";

// What one read-back of the list told.
struct Look
{
    PostReadBack::Found found = PostReadBack::Found::unsure;
    qint64 entryId = 0;
};

// The parameters are taken by value so that they live in this coroutine's frame. A ReadBack may
// hold a lambda that is itself a coroutine, and its captures must outlive the await.
QCoro::Task<Look> lookOnce(PostReadBack::ReadBack readBack, PostedEntry sent, PostBaseline before)
{
    // Awaited into a variable declared before the try (see the README on coroutine shapes).
    QList<PostedEntry> entries;
    // Tells a failed read from an empty list: an empty list gives notThere for a new post, a
    // failed read leaves the look unsure.
    bool read = false;
    try {
        auto reading = readBack();
        entries = co_await std::move(reading);
        read = true;
    } catch (const std::exception &error) {
        Logger::warning(QString::fromLatin1(kTag), QStringLiteral("the read-back could not be read: ") + QString::fromUtf8(error.what()));
    }
    Look seen;
    if (read)
        seen.found = PostReadBack::find(entries, sent, before, &seen.entryId);
    co_return seen;
}

PostOutcome outcomeOf(const Look &seen)
{
    PostOutcome settled;
    switch (seen.found) {
    case PostReadBack::Found::there:
        settled.outcome = WriteOutcome::done;
        settled.entryId = seen.entryId;
        Logger::info(QString::fromLatin1(kTag), QStringLiteral("the post is there: it was made"));
        break;
    case PostReadBack::Found::notThere:
        settled.outcome = WriteOutcome::refused;
        Logger::info(QString::fromLatin1(kTag), QStringLiteral("the post is not there"));
        break;
    // Nothing is set here, so the outcome stays as PostOutcome initialises it and only the log
    // tells of it.
    case PostReadBack::Found::unsure:
        Logger::warning(QString::fromLatin1(kTag), QStringLiteral("whether the post was made cannot be told"));
        break;
    }
    return settled;
}

} // namespace

PostReadBack::Found PostReadBack::find(const QList<PostedEntry> &entries, const PostedEntry &sent, const PostBaseline &before, qint64 *entryId)
{
    const QString text = sentForm(sent.text);
    // A rewrite is looked up by its id alone and needs no baseline. Its entry with the old text
    // still in it means the rewrite was not made, and so does a list without the entry.
    if (sent.id != 0) {
        for (const PostedEntry &entry : entries) {
            if (entry.id != sent.id)
                continue;
            if (entry.userNo != sent.userNo || sentForm(entry.text) != text)
                return Found::notThere;
            if (entryId)
                *entryId = entry.id;
            return Found::there;
        }
        return Found::notThere;
    }
    // Stays unset for an empty baseline, since an empty range has no maximum to dereference. With
    // a read but empty baseline, each matching entry counts as newer.
    std::optional<qint64> newest;
    if (!before.ids.isEmpty())
        newest = *std::max_element(before.ids.cbegin(), before.ids.cend());
    // The member's entries saying it that are newer than what was there before.
    QSet<qint64> newer;
    // A set counts an id once even if the list gives it twice, which matters when the size is
    // compared with waiting below.
    for (const PostedEntry &entry : entries) {
        if (entry.userNo != sent.userNo || entry.place != sent.place || sentForm(entry.text) != text)
            continue;
        // Being absent from the baseline is not enough. With ids 5 and 9 there before, an entry 7
        // that shows up now is an older one that moved into the list, and 7 <= 9 drops it; 10
        // passes.
        if (before.read && (before.ids.contains(entry.id) || (newest && entry.id <= *newest)))
            continue;
        newer.insert(entry.id);
    }
    // Without a baseline the set holds old entries as well: none at all proves the post absent,
    // but a match may be an earlier post of the same text.
    if (!before.read)
        return newer.isEmpty() ? Found::notThere : Found::unsure;
    // With waiting 1, a single newer entry 101 is taken for the earlier post, so this one is not
    // there. With 101 and 102 both newer, the size 2 exceeds 1 and 102 is reported as this post.
    if (newer.size() <= before.waiting)
        return Found::notThere;
    // The newest: the member's posts still waiting are older than this one.
    if (entryId)
        *entryId = *std::max_element(newer.cbegin(), newer.cend());
    return Found::there;
}

QCoro::Task<PostBaseline> PostReadBack::ready(PostBaseline baseline)
{
    co_return baseline;
}

// A failed read is logged and not thrown, so the post still goes ahead; the default baseline it
// then gives has read false, and waiting is dropped with it.
QCoro::Task<PostBaseline> PostReadBack::baselineOf(ReadBack read, int waiting)
{
    QList<PostedEntry> entries;
    bool answered = false;
    try {
        auto reading = read();
        entries = co_await std::move(reading);
        answered = true;
    } catch (const std::exception &error) {
        Logger::warning(QString::fromLatin1(kTag), QStringLiteral("what the list held before the post could not be read: ") + QString::fromUtf8(error.what()));
    }
    PostBaseline baseline;
    if (answered) {
        QList<qint64> ids;
        for (const PostedEntry &entry : std::as_const(entries))
            ids.append(entry.id);
        baseline = PostBaseline::of(ids, waiting);
    }
    co_return baseline;
}

// Looks at the list at most twice. An unsure first look ends it at once; the wait and second look
// follow only a notThere, and the second look replaces the first.
QCoro::Task<PostOutcome> PostReadBack::settle(WriteAnswer answer, PostedEntry sent, PostBaseline before, ReadBack readBack)
{
    // An empty result tells nothing either: it is what a reply without its result reads as.
    if (answer.answered() && !answer.result->isEmpty()) {
        PostOutcome settled;
        const bool done = *answer.result == QLatin1String("SUC");
        settled.outcome = done ? WriteOutcome::done : WriteOutcome::refused;
        if (!done)
            settled.reason = *answer.result;
        co_return settled;
    }
    Logger::warning(QString::fromLatin1(kTag), QStringLiteral("a post got no readable answer (%1); reading back what the server holds").arg(answer.failure));
    auto first = lookOnce(readBack, sent, before);
    Look seen = co_await std::move(first);
    if (seen.found == Found::notThere) {
        // A server may carry the write out after its answer's wait: one more look before the
        // post counts as not made, and a second press posts it again.
        Logger::info(QString::fromLatin1(kTag), QStringLiteral("the post is not there yet; looking again in %1 ms").arg(kSecondLookMs));
        auto waiting = platform::scheduler().sleep(kSecondLookMs);
        co_await std::move(waiting);
        auto second = lookOnce(readBack, sent, before);
        seen = co_await std::move(second);
    }
    co_return outcomeOf(seen);
}

QString PostReadBack::sentForm(const QString &text)
{
    // Trimming comes after the conversion, so blanks the conversion leaves at either end go too.
    return APIBase::wireText(text).trimmed();
}

QString PostReadBack::doubtKey(const QString &kind, const PostedEntry &sent)
{
    // For example, kind "reply/1/55", no place, id 0 and the text "hi" give
    // "post/reply/1/55//0/hi". The text is appended, not passed to arg, so a "%1" typed by the
    // member is not taken for a place marker.
    return QStringLiteral("post/%1/%2/%3/").arg(kind, sent.place).arg(sent.id) + sentForm(sent.text);
}

bool PostReadBack::inDoubt(const QString &kind, const PostedEntry &sent)
{
    return MemberDoubts::holds(sent.userNo, doubtKey(kind, sent));
}

void PostReadBack::settledByEcho(const QString &kind, const PostedEntry &sent)
{
    MemberDoubts::settle(sent.userNo, doubtKey(kind, sent));
}

QCoro::Task<PostOutcome> PostReadBack::run(Post post)
{
    // Filed under the member who wrote, whoever is signed in when the answer comes.
    const int member = post.sent.userNo;
    const QString key = doubtKey(post.kind, post.sent);
    if (const std::shared_ptr<const PostRecheck> earlier = MemberDoubts::recheckOf(member, key)) {
        Logger::info(QString::fromLatin1(kTag), QStringLiteral("whether the last post of this content was made is not known; reading it back first"));
        // Uses the baseline kept from the earlier post. A fresh one could already list that post's
        // entry and so make it look old.
        auto looking = lookOnce(earlier->readBack, earlier->sent, earlier->before);
        const Look seen = co_await std::move(looking);
        // An unsure look also ends here without a write, and the doubt stays for the next press.
        // Only a look that found nothing lets the new post go out.
        if (seen.found != Found::notThere) {
            const PostOutcome settled = outcomeOf(seen);
            if (settled.done())
                MemberDoubts::settle(member, key);
            co_return settled;
        }
    }
    // Stays unread when the post has no before; a rewrite is found by its id and does not need
    // one. An exception thrown by before leaves this method with nothing written.
    PostBaseline before;
    if (post.before) {
        auto reading = post.before();
        before = co_await std::move(reading);
    }
    WriteAnswer answer;
    try {
        auto writing = post.write();
        answer = co_await std::move(writing);
    } catch (const std::exception &error) {
        answer = WriteAnswer::unreadable(QString::fromUtf8(error.what()));
    }
    auto settling = settle(answer, post.sent, before, post.readBack);
    const PostOutcome settled = co_await std::move(settling);
    // Without an answer, a post not found may still be carried out later: the next post of the
    // same reads it back first. An answer decides.
    const bool answered = answer.answered() && !answer.result->isEmpty();
    // Two looks that found nothing give a refused outcome, yet without an answer that post still
    // goes to the else branch and is kept in doubt.
    if (settled.done() || answered)
        MemberDoubts::settle(member, key);
    else
        MemberDoubts::keep(member, key, std::make_shared<const PostRecheck>(PostRecheck{post.sent, before, post.readBack}));
    co_return settled;
}
