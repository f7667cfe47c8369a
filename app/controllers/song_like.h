#pragma once

#include "app/models/model_song.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

class DialogPresenter;
class MyDataManager;
class QWidget;
class SignInService;

namespace toolkit {
class AppContext;
}

// Liking a song that a programme played and taking the like back, for the song rows (each
// row holds one). A like whose answer did not come (or could not be read) may have been
// recorded or not: the member's like of the song is then read again from the server, and the
// liked songs follow it.
class SongLike
{
public:
    // Reads the personal data, the sign-in service and the dialog presenter from context.
    explicit SongLike(const toolkit::AppContext &context);
    SongLike(DialogPresenter *dialogs, SignInService *signIn, MyDataManager *myData);

    // Where the song was played: the programme and the day ("yyyy-MM-dd"); neither on the
    // liked-songs lists.
    struct Play
    {
        std::optional<int> pid;
        std::optional<QString> date;
    };

    // What a tap came to: whether the song is liked now (as far as the server told), and its
    // like count when it was read from the server.
    struct Result
    {
        bool liked = false;
        std::optional<int> likeCount;
    };

    // One tap on the heart: a like when liked is false, else the like taken back. A like needs
    // the programme and the day and a song ID that is a number (without them nothing is sent),
    // and asks a signed-out listener to log in first (from context); a like the server had
    // recorded before ("DUP") is switched on again. The liked songs follow what the server
    // took, also when the row (and this with it) has gone before the answer came. A refusal
    // changes nothing and says nothing. A tap whose answer never came reads the like back
    // (once more after a short wait when it is not what the tap made); when that cannot be
    // read either, the heart stays, the listener hears that it is not sure, and the next tap
    // of the song reads back before it sends anything.
    QCoro::Task<Result> tap(QPointer<QWidget> context, ModelSong song, Play play, bool liked) const;

private:
    DialogPresenter *m_dialogs;
    SignInService *m_signIn;
    QPointer<MyDataManager> m_myData;
};
