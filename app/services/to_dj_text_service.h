#pragma once

#include "app/models/write_result.h"
#include "app/services/post_read_back.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// A listener's text for a programme's "to DJ" board, as it is written or rewritten.
struct ToDjText
{
    int ch = 0;
    int pid = 0;
    int station = 0;
    std::optional<qint64> textID; // the text being rewritten; none for a new text
    int textType = 0;             // 0 plain, 1 song request, 2 secret
    QString title;
    QString body;
    QString reqSong; // the requested song's title (song requests only)
};

// The server side of the listener's own "to DJ" texts: writing (or rewriting) one and
// deleting one. write answers the server's result text ("SUC" when it was done; empty when
// the call failed); the screens decide what to show.
class ToDjTextService
{
public:
    ToDjTextService() = delete;

    static QCoro::Task<QString> write(ToDjText text, QString dispName, QString userID, int userNo);
    // Deletes the text and settles what became of it (WriteReadBack): without a readable
    // answer the member's own texts are read back, and the text is deleted when they no
    // longer hold it. A press after an unknown outcome reads back before it sends again.
    static QCoro::Task<WriteResult> remove(qint64 textID, int userNo);
    // Writes (or rewrites) the text and settles what became of it (PostReadBack). A new text
    // reads the member's texts first; without a readable answer they are read back, and a new
    // text is done when one newer than those says it on the same programme and board, a
    // rewrite when its text says the new one. A text left in doubt is read back before it is
    // sent again (the member's doubts).
    static QCoro::Task<PostOutcome> post(ToDjText text, QString dispName, QString userID, int userNo);
};
