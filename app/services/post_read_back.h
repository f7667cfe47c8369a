#pragma once

#include "app/apis/api_write_outcome.h"
#include "app/models/post_outcome.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>

// One entry of a list the server holds (a chat line, a text, a question, a reply), as far as
// it tells whether a post reached it: its id, its author and what it says (the fields a post
// fills, joined).
struct PostedEntry
{
    qint64 id = 0;
    int userNo = 0;
    QString text;
};

// What became of a post: a chat line, a "to DJ" text or song request, a one-to-one question or
// a reply. "SUC" is done and another answer a refusal; a post whose answer never came (time-out,
// broken connection, unreadable reply) may have been carried out all the same, so the list it
// goes to is read back, and the post is done when that list holds it. Every screen that posts
// settles its answer here, keeps its send control busy until this has ended (so that no second
// copy is posted meanwhile) and then shows the post as sent, once, or tells its failure and
// keeps the text. unknown: neither the answer nor the read-back came; the screen tells its
// failure.
class PostReadBack
{
public:
    using ReadBack = std::function<QCoro::Task<QList<PostedEntry>>()>;

    PostReadBack() = delete;

    // sent: the post (id 0 for a new entry, the entry's id for a rewrite; userNo the member);
    // known: the ids of the entries the screen held before it posted, which the post cannot be.
    static QCoro::Task<PostOutcome> settle(WriteAnswer answer, PostedEntry sent, QList<qint64> known, ReadBack readBack);

    // Whether entries (newest first) hold the post: a rewrite, when its entry says the new text;
    // a new post, when the member's newest entry outside known says it (an earlier entry of the
    // same text is not taken for it). Texts are compared without surrounding blanks.
    static bool holds(const QList<PostedEntry> &entries, const PostedEntry &sent, const QList<qint64> &known);
};
