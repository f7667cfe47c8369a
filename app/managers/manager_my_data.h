#pragma once

#include "app/models/kept_list.h"
#include "app/models/model_blocked_user.h"
#include "app/models/model_my_attend.h"
#include "app/models/model_my_chat.h"
#include "app/models/model_my_reply.h"
#include "app/models/model_my_text.h"
#include "app/models/model_podcast.h"
#include "app/models/model_podcast_program.h"
#include "app/models/model_rozizi_return.h"
#include "app/models/model_song.h"
#include "app/models/model_subscribe_prog.h"
#include "app/models/write_result.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>

template<typename T>
class Setting;

// The listener's own data: the lists the app-data server keeps for the signed-in user
// number (fetched on demand and then kept up to date here), and what only this machine keeps
// in the preferences: the chats sent ("chatList"), the podcast episodes listened to
// ("listenPodcastList") and the answers given to live polls ("MyPollSelect-<userNo>").
// The root's providers hold the one of the run; it notifies synchronously, and only where
// said. Every screen or row that shows one of the server lists (a subscription, a song's
// like, a hidden user) follows its model's changed() while shown and reads what it shows
// here then: whatever screen a change was made on, and whether it came from an answer or an
// edit, every other one shows it without asking the server. Its own changed() tells only
// what this machine keeps (a sent chat).
class MyDataManager : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    // Creating it reads the poll answers without waiting.
    explicit MyDataManager(QObject *parent = nullptr);

    static constexpr int kMaxChats = 50;
    static constexpr int kMaxListenedPodcasts = 20;
    static constexpr int kMaxLikedSongs = 50;
    // Bounds on what this machine keeps, each entry measured as the preferences file holds
    // it, so that no use brings that file near its read limit (the two lists stay under
    // 450 KB). A chat keeps the start of its content (the lists show three lines of it),
    // cut further should the entry still be too long; a listened episode too long to keep
    // is not kept; the answers of the most recent polls (the highest numbers) are kept.
    static constexpr int kMaxStoredChatChars = 1000;
    static constexpr qint64 kMaxChatEntryBytes = 4 * 1024;
    static constexpr qint64 kMaxListenedEntryBytes = 12 * 1024;
    static constexpr int kMaxPollSelections = 1000;

    // The member's lists that the server keeps, newest first: each a model that owns its
    // list, loads it (keeping what it held when a load fails) and tells changed() whenever the
    // list changes. The screens that show one read it here and follow it. The liked podcasts
    // hold nothing until loaded, and tell also when an episode's like changed while they were
    // not held (an episode's heart asks again); the liked songs tell also a song liked or
    // unliked beyond them (isMyLikeSong); the attendance record is the server's, one entry per
    // programme in its order. A list asked once per sign-in is read with loadOnce(), one
    // asked each time it shows (the texts, the replies) with load().
    KeptList<ModelSubscribeProg> &subscribedPrograms() { return m_subscribedPrograms; }
    const KeptList<ModelSubscribeProg> &subscribedPrograms() const { return m_subscribedPrograms; }
    KeptList<ModelPodcastProgram> &subscribedPodcasts() { return m_subscribedPodcasts; }
    const KeptList<ModelPodcastProgram> &subscribedPodcasts() const { return m_subscribedPodcasts; }
    KeptList<ModelSong> &likedSongs() { return m_likedSongs; }
    const KeptList<ModelSong> &likedSongs() const { return m_likedSongs; }
    KeptList<ModelPodcast> &likedPodcasts() { return m_likedPodcasts; }
    const KeptList<ModelPodcast> &likedPodcasts() const { return m_likedPodcasts; }
    KeptList<ModelMyText> &myTexts() { return m_myTexts; }
    const KeptList<ModelMyText> &myTexts() const { return m_myTexts; }
    KeptList<ModelMyReply> &myReplies() { return m_myReplies; }
    const KeptList<ModelMyReply> &myReplies() const { return m_myReplies; }
    KeptList<ModelBlockedUser> &blockedUsers() { return m_blockedUsers; }
    const KeptList<ModelBlockedUser> &blockedUsers() const { return m_blockedUsers; }
    KeptList<ModelMyAttend> &attendance() { return m_attendance; }
    const KeptList<ModelMyAttend> &attendance() const { return m_attendance; }
    // Kept on this machine.
    const QList<ModelMyChat> &myChats() const { return m_myChats; }
    const QList<ModelPodcast> &listenedPodcasts() const { return m_listenedPodcasts; }
    const QMap<QString, int> &pollSelections() const { return m_pollSelections; }

    // Loads the member's data one list after the other (after a sign-in). A list that cannot
    // be read is logged and left unfetched (the screen that shows it asks again and tells its
    // failure); the rest still loads. A reset() while it runs ends it.
    QCoro::Task<void> initialize();
    // Drops the server lists; what this machine keeps stays. No notification. A list still
    // being fetched when this runs is not kept: its caller gets what the service holds then.
    QCoro::Task<void> reset();

    // The member's state read again from the server after a write whose outcome is unknown
    // (no readable answer): the list is fetched anew and kept (its model tells it). Whether
    // the list now holds the entry; none when the read failed too (nothing changes then).
    QCoro::Task<std::optional<bool>> rereadSubscribedProgram(int pid);
    QCoro::Task<std::optional<bool>> rereadSubscribedPodcast(int progID);
    // The liked songs read again; the song's like follows them.
    QCoro::Task<std::optional<bool>> rereadLikedSong(qint64 songProgPK);

    void addSubscribedPrograms(const ModelSubscribeProg &program);
    void removeSubscribedPrograms(int pid);
    bool checkSubscribedPrograms(int pid) const;
    void addSubscribedPodcasts(const ModelPodcastProgram &program);
    void removeSubscribedPodcasts(int progID);
    bool checkSubscribedPodcasts(int progID) const;

    std::optional<ModelSong> findMyLikeSong(qint64 songProgPK) const;
    // Whether the song is liked: what the server last answered to a like or unlike of it
    // since the sign-in, else its own "myLike" or the liked songs.
    bool isMyLikeSong(const ModelSong &song) const;
    // At exactly fifty songs the last one makes room.
    void addMyLikeSong(const ModelSong &song);
    void removeMyLikeSong(qint64 songProgPK);
    void modifyMyLikeSong(const ModelSong &song, bool liked);

    // The programmes whose attendance the server took (or had taken) today, Korea time; kept
    // until reset().
    void addAttendedToday(int pid);
    bool checkAttendedToday(int pid) const;

    bool checkBlockedUser(int userNo) const;
    // Hide or show a listener on the server and settle what became of it (WriteReadBack): the
    // list changes (and listeners are notified) when the server took it ("SUC"; "DUP" to a
    // listener hidden before). When no readable answer came the hidden users are read again,
    // and the list follows them; a press after an unknown outcome reads them before it sends.
    QCoro::Task<WriteResult> addBlockedUser(ModelBlockedUser user);
    QCoro::Task<WriteResult> removeBlockedUser(int hideUserNo);

    // Like or unlike an episode on the server and settle what became of it (WriteReadBack); on
    // "SUC" the loaded liked list follows. When no readable answer came the liked list is read
    // again (and asked for again next time when that read fails too), listeners are notified,
    // and it decides; unknown when it could not be read. The like and the unlike name the state
    // they make, so that a second press cannot undo the first.
    QCoro::Task<WriteOutcome> onLikeMyPodcast(ModelPodcast podcast, qint64 itemID);
    QCoro::Task<WriteOutcome> onUnLikeMyPodcast(qint64 itemID);
    // Whether a liked podcast holds the episode; false while signed out.
    QCoro::Task<bool> matchMyLikePodcastList(qint64 itemID);

    // The sent chats in the preferences; a line break in a content shows as "\n".
    QCoro::Task<QList<ModelMyChat>> getMyChatList();
    // Stores the chat at the front of "chatList" (content trimmed) and notifies.
    QCoro::Task<void> addMyChat(ModelMyChat chat);

    QCoro::Task<QList<ModelPodcast>> getListenPodcastList();
    // Stores the podcast with its first episode at the front of "listenPodcastList"; an
    // episode already listed moves to the front.
    QCoro::Task<void> addListenPodcast(ModelPodcast podcast);
    QCoro::Task<std::optional<ModelPodcast>> checkListenPodcast(qint64 itemID);

    // "MyPollSelect-" followed by the current user number.
    static QString myPollSelectKey();
    // A stored text that is not a JSON object of numbers is logged and dropped: no answer
    // is known then.
    QCoro::Task<void> restoreMyPollSelect();
    void saveMyPollSelect();
    // The chosen item, or -1.
    int getMyPollSelect(qint64 pollID) const;
    void setMyPollSelect(qint64 pollID, int itemNo);
    // The choice of a vote in pollID whose answer never came (it may have been counted), kept
    // for this run until a vote of that poll is recorded: the next vote names it as the
    // previous choice, so that one member's vote cannot count twice.
    std::optional<int> pollVoteInDoubt(qint64 pollID) const;
    void setPollVoteInDoubt(qint64 pollID, int itemNo);

Q_SIGNALS:
    // Today's attendance of the programme was taken (kept here, not in a server list).
    void attendedToday(int pid);

private:
    // The current member's poll answers (SettingRegister::pollAnswers).
    static Setting<QString> myPollSelect();
    // Reads the list again whatever was fetched before and keeps it. Whether it holds wanted;
    // none when the read failed.
    template<typename T, typename Id>
    QCoro::Task<std::optional<bool>> reread(KeptList<T> MyDataManager::*list, Id T::*id, std::type_identity_t<Id> wanted);
    // An episode's like or unlike sent through write, its answer settled against the liked list
    // read back (for the session that asked): liked, what write makes.
    QCoro::Task<WriteResult> episodeLikeAnswer(std::function<QCoro::Task<ModelRoziziReturn>()> write, qint64 itemID, bool liked);
    // After a change of the hidden users that got no readable answer: reads them again (the list follows and tells it): whether they hold
    // hideUserNo; none when the read got no answer.
    QCoro::Task<std::optional<bool>> holdsBlockedUser(int hideUserNo);
    // Whether the service still exists and no reset() has run since session was read.
    static bool isCurrent(const QPointer<MyDataManager> &self, quint64 session);

    // Counts the reset() calls: a load started in an earlier session keeps nothing.
    quint64 m_session = 0;

    KeptList<ModelSubscribeProg> m_subscribedPrograms;
    KeptList<ModelPodcastProgram> m_subscribedPodcasts;
    KeptList<ModelSong> m_likedSongs;
    // The like state of each song liked or unliked since the last reset().
    QHash<qint64, bool> m_songLikes;
    // The Korea date of each programme's attendance taken since the last reset().
    QHash<int, QDate> m_attended;
    KeptList<ModelPodcast> m_likedPodcasts;
    KeptList<ModelMyText> m_myTexts;
    KeptList<ModelMyReply> m_myReplies;
    KeptList<ModelBlockedUser> m_blockedUsers;
    KeptList<ModelMyAttend> m_attendance;
    QList<ModelMyChat> m_myChats;
    QList<ModelPodcast> m_listenedPodcasts;
    QMap<QString, int> m_pollSelections;
    QHash<qint64, int> m_pollDoubts;
};
