#pragma once

#include "app/apis/api_write_outcome.h"
#include "app/models/post_outcome.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

// One entry of a list the server holds (a chat line, a text, a question, a reply), as far as
// it tells whether a post reached it: its id, its author, what it says (the fields a post
// fills, joined) and where it hangs when the list holds more than one place (a programme's
// board, for the member's texts of every programme).
struct PostedEntry
{
    qint64 id = 0;
    int userNo = 0;
    QString text;
    QString place;
};

// What the list a post goes to held before the post.
struct PostBaseline
{
    // False when it could not be known: a read-back can then find the post not there, but
    // an entry of the member saying the same may be an older one, and tells nothing.
    bool read = false;
    // The ids of the entries there before. Ids grow: an entry is newer than the post's start
    // only when it is none of these and above the newest of them.
    QList<qint64> ids;
    // The member's posts of the same content made but not among ids yet (the chat's own lines
    // shown at once, waiting for their echo): so many newer entries of that content are theirs.
    int waiting = 0;

    static PostBaseline of(QList<qint64> ids, int waiting = 0)
    {
        PostBaseline baseline;
        baseline.read = true;
        baseline.ids = std::move(ids);
        baseline.waiting = waiting;
        return baseline;
    }
};

// What became of a post: a chat line, a "to DJ" text or song request and its rewrite, a
// one-to-one question or a reply. "SUC" is done and another answer a refusal. A post whose
// answer never came (time-out, broken connection, unreadable reply) may have been carried out
// all the same, or be carried out a little later, so the list it goes to is read back, and
// read once more after kSecondLookMs before the post counts as not made: it is done when the
// list holds a newer entry of the member saying it than what was there before (a rewrite: when
// its entry says the new text). Texts are compared as they go on the wire (APIBase::wireText,
// without surrounding blanks), never as typed. A read-back that cannot be read leaves the
// outcome unknown, and the screen says it is not sure (kUnsurePostText) and keeps the text.
// A post that got no answer and was not found made (unknown, or not there after both looks) is
// kept in doubt for the member who wrote (MemberDoubts, by kind, place and text as sent): that
// member's next post of the same, from whatever screen, reads it back first and is not made
// again when it is there. Every screen that posts settles here and keeps its send control busy
// until this has ended, so that no second copy is posted meanwhile.
class PostReadBack
{
public:
    using ReadBack = std::function<QCoro::Task<QList<PostedEntry>>()>;
    using Before = std::function<QCoro::Task<PostBaseline>()>;
    using Write = std::function<QCoro::Task<WriteAnswer>()>;

    // The wait before a post not found is looked for once more: a server may carry a write out
    // after the answer's wait ended.
    static constexpr qint64 kSecondLookMs = kReadBackSecondLookMs;

    // One post: what it sends (id 0 for a new entry, the entry's id for a rewrite; userNo the
    // member), how to learn what its list held before (none for a rewrite: its entry is known),
    // the write, and the read-back of its list (newest first or not: ids decide).
    struct Post
    {
        // What kind of post, where the member's doubts keep it apart from others: "chat",
        // "toDJ", "question", "reply/<kind>/<parent>".
        QString kind;
        PostedEntry sent;
        Before before;
        Write write;
        ReadBack readBack;
    };

    // Whether entries hold the post.
    enum class Found {
        there,
        notThere,
        unsure
    };

    PostReadBack() = delete;

    // Runs post. When the member's last post of the same (kind, place, text as sent) is in
    // doubt, it is read back first: there, this post is done without a write; unreadable,
    // unknown again; not there, this post is made.
    static QCoro::Task<PostOutcome> run(Post post);

    // The outcome of a post that got answer.
    static QCoro::Task<PostOutcome> settle(WriteAnswer answer, PostedEntry sent, PostBaseline before, ReadBack readBack);

    // Whether entries hold the post sent after before, and as which entry (entryId, when there).
    // Texts are compared in their form on the wire, without surrounding blanks.
    static Found find(const QList<PostedEntry> &entries, const PostedEntry &sent, const PostBaseline &before, qint64 *entryId = nullptr);

    // A baseline known already, as a Before gives it.
    static QCoro::Task<PostBaseline> ready(PostBaseline baseline);
    // A baseline read by read: the ids of the entries it gives (and waiting); unread when it
    // fails.
    static QCoro::Task<PostBaseline> baselineOf(ReadBack read, int waiting = 0);

    // A text as every check of a post compares it: as it goes on the wire, without surrounding
    // blanks.
    static QString sentForm(const QString &text);
    // The key of a post among its member's doubts.
    static QString doubtKey(const QString &kind, const PostedEntry &sent);
    // Whether the member's post of kind saying sent is in doubt.
    static bool inDoubt(const QString &kind, const PostedEntry &sent);
    // The member's own copy of the post came back (the chat's echo): it was made, whatever
    // was told; no doubt of it stays.
    static void settledByEcho(const QString &kind, const PostedEntry &sent);
};

// A post kept in doubt (its answer lost, and not found made): what it sent, what was there
// before it and how to read its list back, as the member's doubts keep it.
struct PostRecheck
{
    PostedEntry sent;
    PostBaseline before;
    PostReadBack::ReadBack readBack;
};
