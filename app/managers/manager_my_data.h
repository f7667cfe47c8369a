#pragma once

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

// The listener's own data: the lists the app-data server keeps for the signed-in user
// number (fetched on demand and then kept up to date here), and what only this machine keeps
// in the preferences: the chats sent ("chatList"), the podcast episodes listened to
// ("listenPodcastList") and the answers given to live polls ("MyPollSelect-<userNo>").
// The root's providers hold the one of the run; it notifies synchronously, and only where
// said. Screens that show a subscription, a song's like or a hidden user follow the signals
// below while shown:
// whatever screen a change was made on, every other one shows it without asking the server.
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

    // Server lists, newest first.
    const QList<ModelSubscribeProg> &subscribedPrograms() const { return m_subscribedPrograms; }
    const QList<ModelPodcastProgram> &subscribedPodcasts() const { return m_subscribedPodcasts; }
    const QList<ModelSong> &likedSongs() const { return m_likedSongs; }
    // Nothing until fetched.
    const std::optional<QList<ModelPodcast>> &likedPodcasts() const { return m_likedPodcasts; }
    const QList<ModelMyText> &myTexts() const { return m_myTexts; }
    const QList<ModelMyReply> &myReplies() const { return m_myReplies; }
    const QList<ModelBlockedUser> &blockedUsers() const { return m_blockedUsers; }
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

    // Fetched once after each sign-in (reset()); a list edited here before is fetched whole
    // still, and a failed fetch is asked again next time.
    QCoro::Task<QList<ModelSubscribeProg>> getMySubscribeProgramList();
    QCoro::Task<QList<ModelPodcastProgram>> getMySubscribePodcastList();
    QCoro::Task<QList<ModelSong>> getMyLikeSongList();
    // An empty answer is kept until reset(); a failed call leaves the list unfetched.
    QCoro::Task<QList<ModelPodcast>> getMyLikePodcastList();
    // Fetched on every call.
    QCoro::Task<QList<ModelMyReply>> getMyReplyList();
    QCoro::Task<QList<ModelMyText>> getMyTextList();
    // A failed call keeps the list held before and answers nothing, so that a screen can
    // tell a failure from an empty list.
    QCoro::Task<std::optional<QList<ModelBlockedUser>>> getMyBlockedUserList();
    // The lists above as a screen that tells a failure from an empty list reads them: none
    // when the request failed, which leaves the list held before (so an empty cache is asked
    // for again next time).
    QCoro::Task<std::optional<QList<ModelSubscribeProg>>> getMySubscribeProgramListIfAnswered();
    QCoro::Task<std::optional<QList<ModelPodcastProgram>>> getMySubscribePodcastListIfAnswered();
    QCoro::Task<std::optional<QList<ModelSong>>> getMyLikeSongListIfAnswered();
    QCoro::Task<std::optional<QList<ModelPodcast>>> getMyLikePodcastListIfAnswered();
    QCoro::Task<std::optional<QList<ModelMyText>>> getMyTextListIfAnswered();
    QCoro::Task<std::optional<QList<ModelMyReply>>> getMyReplyListIfAnswered();
    // Not kept; nothing when the record could not be fetched (a failure, not an empty record).
    QCoro::Task<std::optional<QList<ModelMyAttend>>> getMyAttendList();

    // The member's state read again from the server after a write whose outcome is unknown
    // (no readable answer): the list is fetched anew and kept, and every entry that came or
    // went is told through its signal. Whether the list now holds the entry; none when the
    // read failed too (nothing changes then).
    QCoro::Task<std::optional<bool>> rereadSubscribedProgram(int pid);
    QCoro::Task<std::optional<bool>> rereadSubscribedPodcast(int progID);
    // The liked songs read again; the song's like follows them.
    QCoro::Task<std::optional<bool>> rereadLikedSong(int songProgPK);

    void addSubscribedPrograms(const ModelSubscribeProg &program);
    void removeSubscribedPrograms(int pid);
    bool checkSubscribedPrograms(int pid) const;
    void addSubscribedPodcasts(const ModelPodcastProgram &program);
    void removeSubscribedPodcasts(int progID);
    bool checkSubscribedPodcasts(int progID) const;

    std::optional<ModelSong> findMyLikeSong(int songProgPK) const;
    // Whether the song is liked: what the server last answered to a like or unlike of it
    // since the sign-in, else its own "myLike" or the liked songs.
    bool isMyLikeSong(const ModelSong &song) const;
    // At exactly fifty songs the last one makes room.
    void addMyLikeSong(const ModelSong &song);
    void removeMyLikeSong(int songProgPK);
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
    QCoro::Task<WriteOutcome> onLikeMyPodcast(ModelPodcast podcast, int itemID);
    QCoro::Task<WriteOutcome> onUnLikeMyPodcast(int itemID);
    // Whether a liked podcast holds the episode; false while signed out.
    QCoro::Task<bool> matchMyLikePodcastList(int itemID);

    // The sent chats in the preferences; a line break in a content shows as "\n".
    QCoro::Task<QList<ModelMyChat>> getMyChatList();
    // Stores the chat at the front of "chatList" (content trimmed) and notifies.
    QCoro::Task<void> addMyChat(ModelMyChat chat);

    QCoro::Task<QList<ModelPodcast>> getListenPodcastList();
    // Stores the podcast with its first episode at the front of "listenPodcastList"; an
    // episode already listed moves to the front.
    QCoro::Task<void> addListenPodcast(ModelPodcast podcast);
    QCoro::Task<std::optional<ModelPodcast>> checkListenPodcast(int itemID);

    // "MyPollSelect-" followed by the current user number.
    static QString myPollSelectKey();
    // A stored text that is not a JSON object of numbers is logged and dropped: no answer
    // is known then.
    QCoro::Task<void> restoreMyPollSelect();
    void saveMyPollSelect();
    // The chosen item, or -1.
    int getMyPollSelect(int pollID) const;
    void setMyPollSelect(int pollID, int itemNo);
    // The choice of a vote in pollID whose answer never came (it may have been counted), kept
    // for this run until a vote of that poll is recorded: the next vote names it as the
    // previous choice, so that one member's vote cannot count twice.
    std::optional<int> pollVoteInDoubt(int pollID) const;
    void setPollVoteInDoubt(int pollID, int itemNo);

Q_SIGNALS:
    // A programme or podcast subscribed or unsubscribed, a song liked or unliked here.
    void subscribedProgramChanged(int pid, bool subscribed);
    void subscribedPodcastChanged(int progID, bool subscribed);
    void likedSongChanged(int songProgPK, bool liked);
    void attendedToday(int pid);
    // The hidden users changed: one hidden or shown again here, or the list read anew.
    void blockedUsersChanged();

private:
    // Fetches the list unless it was fetched since the last reset() (fetched says so).
    template<typename Endpoint, typename T>
    QCoro::Task<QList<T>> fetchOnce(QList<T> MyDataManager::*list, bool MyDataManager::*fetched, const char *cachedLog);
    // Fetches the list and keeps it, unless a reset() ran meanwhile.
    template<typename Endpoint, typename T>
    QCoro::Task<QList<T>> fetchInto(QList<T> MyDataManager::*list);
    // Fetches the list (with fetched: only unless fetched since the last reset()) and keeps
    // what arrived; none when the request failed.
    template<typename Endpoint, typename T>
    QCoro::Task<std::optional<QList<T>>> fetchIfAnswered(QList<T> MyDataManager::*list, bool MyDataManager::*fetched);
    // Reads the list again whatever was fetched before and keeps it; the entries that came or
    // went (by id) are told through tell. Whether it holds wanted; none when the read failed.
    template<typename Endpoint, typename T>
    QCoro::Task<std::optional<bool>> reread(QList<T> MyDataManager::*list, bool MyDataManager::*fetched, int T::*id,
                                            void (MyDataManager::*tell)(int, bool), int wanted);
    // An episode's like or unlike sent through write; none when no readable answer came, and
    // the liked list has then been read again (for the session that asked).
    // write's answer settled against the liked list read back: liked, what write makes.
    QCoro::Task<WriteResult> episodeLikeAnswer(std::function<QCoro::Task<ModelRoziziReturn>()> write, int itemID, bool liked);
    // After a change of the hidden users that got no readable answer.
    // Reads the hidden users again (the list follows, listeners notified): whether they hold
    // hideUserNo; none when the read got no answer.
    QCoro::Task<std::optional<bool>> holdsBlockedUser(int hideUserNo);
    // Whether the service still exists and no reset() has run since session was read.
    static bool isCurrent(const QPointer<MyDataManager> &self, quint64 session);

    // Counts the reset() calls: a load started in an earlier session keeps nothing.
    quint64 m_session = 0;

    QList<ModelSubscribeProg> m_subscribedPrograms;
    QList<ModelPodcastProgram> m_subscribedPodcasts;
    QList<ModelSong> m_likedSongs;
    // Whether the list was fetched since the last reset(): a list edited here before it was
    // fetched (a like from a screen) is not the member's whole list.
    bool m_subscribedProgramsFetched = false;
    bool m_subscribedPodcastsFetched = false;
    bool m_likedSongsFetched = false;
    // The like state of each song liked or unliked since the last reset().
    QHash<int, bool> m_songLikes;
    // The Korea date of each programme's attendance taken since the last reset().
    QHash<int, QDate> m_attended;
    std::optional<QList<ModelPodcast>> m_likedPodcasts;
    QList<ModelMyText> m_myTexts;
    QList<ModelMyReply> m_myReplies;
    QList<ModelBlockedUser> m_blockedUsers;
    QList<ModelMyChat> m_myChats;
    QList<ModelPodcast> m_listenedPodcasts;
    QMap<QString, int> m_pollSelections;
    QHash<int, int> m_pollDoubts;
};
