#pragma once

#include "app/managers/chat_info.h"
#include "app/managers/stream_registration.h"
#include "app/models/write_result.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class AppSettingManager;
class CacheDataApiManager;
class ModelProgram;
class ModelTalk;
class MyDataManager;
class SocketManager;

// The live chat of the channel and programme on air. It registers the chat stream "c" with
// the polling or the socket scheduler (chosen once, from the application information's chat
// switch), merges every reply into the lines shown, newest first, and keeps out what the
// listener must not see: other listeners' secret lines (dropped unread and never logged) and
// repeated ids. The listener's own lines are shown once: a line this window showed at once
// (sendChatServer) takes the id of its echo, which is dropped, and the feed's copy of a line
// being sent (expectOwnLine) stands for it when it comes first; any other own line (written
// on another device, or sent before an answer was lost) is shown as it comes. While the listener reads older lines, new ones wait in tempList. Every notification
// re-marks the lines of hidden users (and drops them when "HideUser" is on) and reaches the
// listeners after the frame.
//
// It follows the player (onIsLiveChanged) and the programme on air with the station
// (onOnairProgramChanged); the owner calls both on every change of those services. It
// listens to the personal data itself.
class ChatInfoManager : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    using PlayingTest = std::function<bool()>;

    static const QString kStreamId;
    // The first lines are loaded only while fewer lines than this are shown.
    static constexpr int kInitBoardThreshold = 10;

    // isPlaying: whether the player is playing, for the scheduler's background rule.
    ChatInfoManager(CacheDataApiManager &cacheDataApiManager, SocketManager &socketManager, PlayingTest isPlaying,
                    MyDataManager &myDataManager, AppSettingManager &appSettingManager, QObject *parent = nullptr);
    ~ChatInfoManager() override;

    const QList<ChatInfo> &boardList() const { return m_boardList; }
    const QList<ChatInfo> &tempList() const { return m_tempList; }
    // The chat board sets it while the listener scrolls.
    bool isScrollTop() const { return m_isScrollTop; }
    void setIsScrollTop(bool value) { m_isScrollTop = value; }
    bool isWebOnly() const { return m_isWebOnly; }
    int currentChannelIndex() const { return m_currentChannelIndex; }
    int currentStationIndex() const { return m_currentStationIndex; }
    int pid() const { return m_pid; }
    int lastPid() const { return m_lastPid; }
    // The programme on air of the current channel as last given; every merged line is
    // checked against it.
    int onairProgramId() const { return m_onairProgramId; }

    // (Re)registers the chat stream for the channel, programme and region and empties both
    // lists.
    void connectChatServer(int channel, int pid, int region);
    // Removes the chat stream (also one still waiting to be added, once it is); the lines and
    // the connection's values stay.
    void disconnectChatServer();
    // The chat stream is registered, or its registration waits for a scheduler's running tick.
    bool isConnected() const;

    // On every change of the player: live = less than 15 s behind live; channel and region
    // as the station manager holds them. Connected only while live and the application runs
    // normally or in the background.
    void onIsLiveChanged(bool live, int channel, int region);
    // On every change of the programme on air or of the station: onair is the programme on
    // air of the current channel, region the current region. Reconnects when the channel,
    // the programme or the target region (the current one for a regional programme, 0 for a
    // nationwide one) differs from the connection's.
    void onOnairProgramChanged(int channel, const ModelProgram &onair, int region);

    // The handler of a chat reply ({"PID": programme, "Talk": [talk records]}).
    void onReceiveChatData(const QJsonObject &reply);
    // Loads the first lines of the programme while fewer than kInitBoardThreshold are shown.
    QCoro::Task<void> getInitBoardList();
    // Puts the held-back lines above the shown ones and follows the newest line again.
    void clearTempList();

    // A line of the listener's is being sent from this window: when the feed brings it before
    // the send has ended, that copy is the line shown. Each call is followed by sendChatServer
    // or forgetOwnLine with a line of the same content.
    void expectOwnLine(const ChatInfo &line);
    // Shows the listener's own line (made on the server) at the top at once, unless the feed
    // brought it while it was being sent. A line that carries its server's id (found by a
    // read-back) is not shown twice either: its echo is a repeat, and a copy shown already stays.
    void sendChatServer(const ChatInfo &line);
    // The line expected was not made.
    void forgetOwnLine(const ChatInfo &line);
    // The line expected was told as failed or not known to have gone (the post of kind "chat"
    // at place, PostReadBack): when its own echo comes after all, newer than newerThan, it was
    // made; the member's doubt of it goes and lateEcho tells whoever listens. Until a line of
    // the same content is sent again or the programme changes.
    void awaitLateEcho(const ChatInfo &line, const QString &place, qint64 newerThan);
    // The member's own lines the feed brought for the programme on air (the newest
    // kOwnLinesSeen), whether or not they are still shown: a read-back of the chat counts them
    // beside the lines it reads.
    const QList<ChatInfo> &ownLinesSeen() const { return m_ownSeen; }
    static constexpr int kOwnLinesSeen = 50;
    // Hides the line's author (the line at once) through the personal data: what became of
    // it. The lines follow the member's hidden users, so a hide that was not made shows the
    // author's lines again.
    QCoro::Task<WriteResult> hideUserText(ChatInfo line);
    // The same, after a report.
    QCoro::Task<WriteResult> blockUserChat(ChatInfo line);
    // Shows the line's author again (the line at once) through the personal data.
    QCoro::Task<WriteResult> unblockUserChat(ChatInfo line);

    // Re-marks the lines, then notifies after the frame.
    void notifyListeners();
    QCoro::Task<void> filteringBoardList();

Q_SIGNALS:
    // A line told as failed, or not known to have gone, came back from the feed: it was made.
    void lateEcho(const ChatInfo &line);

private:
    enum class MergeKind {
        live,
        firstLines
    };

    void merge(const QJsonObject &reply, MergeKind kind);
    std::optional<ChatInfo> acceptedLine(const QJsonValue &value, MergeKind kind) const;
    static bool isOwnLine(const QString &userID);
    // For the feed's own line: whether it is the echo of a line shown at once, which then
    // takes its id.
    bool adoptedAsEcho(const ChatInfo &line);
    // For the feed's own line: keeps it among the lines seen, and settles a line awaited after a
    // failure that it is the echo of.
    void seenOwnLine(const ChatInfo &line);
    void setBlocked(qint64 talkID, bool blocked);
    static QCoro::Task<void> receiveSocketText(QPointer<ChatInfoManager> self, QString text);
    static QCoro::Task<void> requestFallback(QPointer<ChatInfoManager> self, int ch, int station);
    // Takes the chat stream out of the scheduler of the chosen way.
    void removeStream();

    QPointer<CacheDataApiManager> m_cacheDataApiManager;
    QPointer<SocketManager> m_socketManager;
    QPointer<MyDataManager> m_myDataManager;
    QPointer<AppSettingManager> m_appSettingManager;
    PlayingTest m_isPlaying;

    QList<ChatInfo> m_boardList;
    QList<ChatInfo> m_tempList;
    // The content of the lines being sent, and of those of them the feed brought meanwhile.
    QList<QString> m_sending;
    QList<QString> m_arrivedWhileSending;
    // Lines told as failed or unknown, waiting for an echo of their own.
    struct AwaitedEcho
    {
        ChatInfo line;
        QString place;
        qint64 newerThan = 0;
    };
    QList<AwaitedEcho> m_awaitedEchoes;
    QList<ChatInfo> m_ownSeen;
    bool m_isScrollTop = true;
    const bool m_isWebOnly;
    int m_currentChannelIndex = -1;
    int m_currentStationIndex = -1;
    int m_pid = -1;
    int m_lastPid = -1;
    int m_onairProgramId;
    StreamRegistration m_stream{[this] { removeStream(); }};
};
