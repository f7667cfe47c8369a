#pragma once

#include "app/controllers/song_like.h"
#include "app/models/model_song.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DialogPresenter;
class MyDataManager;
class QLabel;
class QPushButton;

namespace toolkit {
class AppContext;
}

// The row of one song in every song list: its round picture, title, artist and air time, a
// link to the song on an outside music service, and a heart with which a signed-in listener
// likes a song that a programme played, or takes the like back.
//
// The song is the screen's own record: the like count is changed in it, so a list rebuilt
// from the same records shows the new count. Whether the song is liked is what the
// listener's liked songs hold (MyDataManager::isMyLikeSong), followed while the row lives.
class TileSong : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto kLikedIcon = "assets/images/ic_podcast/ic_like_active.png";
    static constexpr auto kNotLikedIcon = "assets/images/ic_podcast/ic_like_grey.png";
    static constexpr auto kDefaultPicture = "assets/images/ic_vove7/img_song_default.png";
    static constexpr auto kLinkIcon = "assets/images/img_program/ic_open_melon.png";
    static constexpr int kPictureSize = 50;
    static constexpr int kIconSize = 25;

    using Song = std::shared_ptr<ModelSong>;

    struct Options
    {
        std::optional<int> pid{};      // the programme that played the song
        std::optional<QString> date{}; // the day it played it, "yyyy-MM-dd"
        bool showLike = false;
        bool showLikeCount = false;        // only with the heart
        std::function<void()> onChanged{}; // after every like or unlike attempt
    };

    TileSong(const toolkit::AppContext &context, Song song, Options options, QWidget *parent = nullptr);

    // "AlterTitle" for a song without a catalogue entry (ID "0"), else "Title".
    static QString shownTitle(const ModelSong &song);
    // The grey line: the artist (not for ID "0") and the air time as "14시 05분".
    static QString detailLine(const ModelSong &song);
    // "HH:MM" as "<hour>시 <minute>분", the parts as they stand; empty when it has no ":".
    static QString airTime(const QString &startTime);
    // "Link", else "linkURL".
    static QString songLink(const ModelSong &song);

    const Song &song() const { return m_song; }
    bool isLiked() const { return m_liked; }
    bool isBusy() const { return m_busy; }
    QString heartIcon() const;
    QPushButton *heart() const { return m_heart; }
    QLabel *likeCount() const { return m_count; }
    QPushButton *linkButton() const { return m_link; }

    // A tap on the heart: like when grey, unlike when active; ignored while one runs.
    QCoro::Task<void> onTapHeart();

    // Moves the song's like count one towards the liked state.
    static void isLikeChanged(ModelSong &song, bool liked);

Q_SIGNALS:
    // After each change of the heart or the count.
    void changed();

private:
    void rebuild();
    void openLink();

    Song m_song;
    Options m_options;
    QPointer<MyDataManager> m_myData;
    DialogPresenter *m_dialogs;
    SongLike m_like;
    bool m_liked = false;
    bool m_busy = false;
    QPushButton *m_heart = nullptr;
    QLabel *m_count = nullptr;
    QPushButton *m_link = nullptr;
};
