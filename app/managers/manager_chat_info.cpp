/*
 * Keeps the chat lines of one channel and programme, fed by a polled or socket stream and by an
 * on-demand load of first lines, which both end in merge. New lines go to m_boardList or, while
 * the listener is scrolled away, live ones go to m_tempList; clearTempList joins the two. A line
 * sent from here passes through expectOwnLine, then sendChatServer or forgetOwnLine, and its
 * contentKey pairs it with the feed's copy whichever comes first. Changes to the lines end in
 * notifyListeners, which re-marks hidden users before the listeners hear of them.
 */
#include "app/managers/manager_chat_info.h"

#include "app/apis/api_get_info_chat.h"
#include "app/managers/cache_data_item.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_cache_data_api.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_socket.h"
#include "app/managers/program_time_info.h"
#include "app/managers/socket_item.h"
#include "app/models/model_blocked_user.h"
#include "app/models/model_json.h"
#include "app/models/model_program.h"
#include "app/models/model_talk.h"
#include "app/services/post_read_back.h"
#include "app/utils/logger.h"
#include "toolkit/fire_and_forget.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

const QString kTag = QStringLiteral("ChatInfoManager");

bool holds(const QList<ChatInfo> &lines, qint64 talkID)
{
    return std::any_of(lines.cbegin(), lines.cend(), [talkID](const ChatInfo &line) { return line.talkID == talkID; });
}

} // namespace

const QString ChatInfoManager::kStreamId = QStringLiteral("c");

// m_isWebOnly is const, so the stream is added to and removed from the same scheduler for the
// object's whole life. Until the first onOnairProgramChanged, replies are checked against the
// default programme's pid.
ChatInfoManager::ChatInfoManager(CacheDataApiManager &cacheDataApiManager, SocketManager &socketManager, PlayingTest isPlaying,
                                 MyDataManager &myDataManager, AppSettingManager &appSettingManager, QObject *parent)
    : toolkit::ChangeNotifier(parent)
    , m_cacheDataApiManager(&cacheDataApiManager)
    , m_socketManager(&socketManager)
    , m_myDataManager(&myDataManager)
    , m_appSettingManager(&appSettingManager)
    , m_isPlaying(std::move(isPlaying))
    , m_isWebOnly(AppManager::webOnlyChat)
    , m_onairProgramId(defaultProgramTimeInfo()->program.pid)
{
    // A user hidden or shown again re-marks the lines, and so does the hidden list read anew.
    connect(&myDataManager.blockedUsers(), &toolkit::ChangeNotifier::changed, this, &ChatInfoManager::notifyListeners);
}

ChatInfoManager::~ChatInfoManager() = default;

// m_sending survives a reconnect because a send in progress still ends with sendChatServer or
// forgetOwnLine. m_lastPid stays too, so that merge notices the new programme on its first reply
// and resets the scroll flag.
void ChatInfoManager::connectChatServer(int channel, int pid, int region)
{
    m_currentChannelIndex = channel;
    m_pid = pid;
    m_currentStationIndex = region;
    m_boardList.clear();
    m_tempList.clear();
    m_arrivedWhileSending.clear();
    m_awaitedEchoes.clear();
    m_ownSeen.clear();

    // The handlers below can be called after this object is gone, so they capture a QPointer
    // instead of this.
    const QPointer<ChatInfoManager> self(this);
    if (m_isWebOnly) {
        if (m_cacheDataApiManager) {
            CacheDataItem item = CacheDataItem::forStream(kStreamId, channel, region, m_isPlaying,
                                                          [self](APIResponse<QJsonObject> response) -> QCoro::Task<void> {
                                                              if (self && response.value)
                                                                  self->onReceiveChatData(*response.value);
                                                              co_return;
                                                          });
            m_stream.add(m_cacheDataApiManager->addCacheDataApi(std::move(item)), kTag);
        }
    } else if (m_socketManager) {
        const QString serverIP = m_socketManager->serverIP();
        // Without an address no stream is registered, yet the emptied lists are still announced
        // below.
        if (serverIP.isEmpty()) {
            Logger::error(kTag, QStringLiteral("serverIP IS EMPTY"));
        } else {
            SocketItem item = SocketItem::forStream(
                kStreamId, channel, region, serverIP,
                [self](qint32, QString text) { return receiveSocketText(self, std::move(text)); },
                [self, channel, region] { return requestFallback(self, channel, region); }, m_isPlaying);
            m_stream.add(m_socketManager->addSocket(std::move(item)), kTag);
        }
    }
    notifyListeners();
}

QCoro::Task<void> ChatInfoManager::receiveSocketText(QPointer<ChatInfoManager> self, QString text)
{
    if (!self || text.isEmpty())
        co_return;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        // The text may hold other listeners' secret lines: it is not logged.
        Logger::warning(kTag, QStringLiteral("chat data is not a JSON map; dropped"));
        co_return;
    }
    self->onReceiveChatData(doc.object());
}

// The request needs no manager, as requestStream is static; self matters only once the reply is
// there, which then takes the same path as a socket text.
QCoro::Task<void> ChatInfoManager::requestFallback(QPointer<ChatInfoManager> self, int ch, int station)
{
    Logger::warning(kTag, QStringLiteral("SocketConnectTimeOut"));
    auto request = CacheDataApiManager::requestStream(kStreamId, ch, station);
    const std::optional<APIResponse<QJsonObject>> response = co_await std::move(request);
    if (self && response && response->success && response->value)
        self->onReceiveChatData(*response->value);
}

void ChatInfoManager::disconnectChatServer()
{
    m_stream.remove();
}

// Called back by m_stream, which is built with it. A scheduler that has already been destroyed
// reads as null and is skipped.
void ChatInfoManager::removeStream()
{
    if (m_isWebOnly) {
        if (m_cacheDataApiManager)
            m_cacheDataApiManager->removeCacheDataApi(kStreamId);
    } else if (m_socketManager) {
        m_socketManager->removeSocket(kStreamId);
    }
}

bool ChatInfoManager::isConnected() const
{
    // A waiting registration counts as connected; otherwise onIsLiveChanged would register the
    // stream again in the meantime.
    if (m_stream.isPending())
        return true;
    if (m_isWebOnly)
        return m_cacheDataApiManager && m_cacheDataApiManager->isRegistered(kStreamId);
    return m_socketManager && m_socketManager->isRegistered(kStreamId);
}

void ChatInfoManager::onIsLiveChanged(bool live, int channel, int region)
{
    // With -1 as channel or region nothing changes, not even an open connection.
    if (channel == -1 || region == -1)
        return;
    const AppRunningState state = AppManager::appRunningState();
    // No programme is given here, so a new connection reuses m_pid. Any other running state
    // disconnects even while live.
    if ((state == AppRunningState::normal || state == AppRunningState::background) && live) {
        if (!isConnected())
            connectChatServer(channel, m_pid, region);
    } else if (isConnected()) {
        disconnectChatServer();
    }
}

void ChatInfoManager::onOnairProgramChanged(int channel, const ModelProgram &onair, int region)
{
    // Stored before the early return on purpose: merge overwrites m_pid with each reply's
    // programme, so a reply for the next programme may come before this call. Then the comparison
    // below finds nothing to reconnect, and this assignment alone lets that programme's lines in.
    m_onairProgramId = onair.pid;
    // With urbanLocal 0 the target is 0, so a move from region 2 to 3 keeps the connection; with
    // urbanLocal 1 the same move reconnects.
    const int targetRegion = onair.urbanLocal != 0 ? region : 0;
    if (m_pid == onair.pid && m_currentChannelIndex == channel && m_currentStationIndex == targetRegion)
        return;
    connectChatServer(channel, onair.pid, targetRegion);
}

void ChatInfoManager::onReceiveChatData(const QJsonObject &reply)
{
    merge(reply, MergeKind::live);
}

void ChatInfoManager::merge(const QJsonObject &reply, MergeKind kind)
{
    if (!reply.isEmpty()) {
        try {
            // When the id cannot be read, m_pid keeps its value and the return skips the
            // notification too.
            m_pid = jsonread::integer(reply, "PID");
        } catch (const JsonTypeError &) {
            Logger::warning(kTag, QStringLiteral("chat reply without a readable programme id; dropped"));
            return;
        }
        // m_lastPid starts at -1, so the first reply normally counts as a change as well.
        // clearTempList sets m_isScrollTop, which sends the new programme's lines straight to the
        // board.
        if (m_pid != m_lastPid) {
            Logger::warning(kTag, QStringLiteral("Program Change, Scroll Top Flag Init"));
            clearTempList();
            m_lastPid = m_pid;
        }
        const QJsonValue talk = reply.value(QLatin1String("Talk"));
        if (talk.isArray()) {
            const QJsonArray lines = talk.toArray();
            // Walked from the oldest, each put in front: the reply's order is kept, above the
            // lines held before.
            for (qsizetype i = lines.size() - 1; i >= 0; --i) {
                if (m_pid != m_onairProgramId) {
                    // A reply for another programme than the one on air leaves the chat empty.
                    m_boardList.clear();
                    m_tempList.clear();
                    continue;
                }
                // Each line is tested against the lists as they grow, so an id repeated within one
                // reply is dropped as well.
                std::optional<ChatInfo> line = acceptedLine(lines.at(i), kind);
                if (!line)
                    continue;
                // seenOwnLine must come first: an echo that adoptedAsEcho swallows still has to be
                // recorded and may settle an awaited line.
                if (kind == MergeKind::live && isOwnLine(line->userID)) {
                    seenOwnLine(*line);
                    if (adoptedAsEcho(*line))
                        continue;
                }
                // With [6, 5] on the board and a reply of [9, 8, 7], prepending 7, 8 and 9 in turn
                // gives [9, 8, 7, 6, 5]. First lines go to the board whatever the scroll position.
                if (kind == MergeKind::firstLines || m_isScrollTop)
                    m_boardList.prepend(std::move(*line));
                else
                    m_tempList.prepend(std::move(*line));
            }
        }
    }
    if (kind == MergeKind::live)
        Logger::debug(kTag, QStringLiteral("새로운 채팅 내용 추가 완료"));
    notifyListeners();
}

std::optional<ChatInfo> ChatInfoManager::acceptedLine(const QJsonValue &value, MergeKind kind) const
{
    ModelTalk talk;
    try {
        talk = ModelTalk::fromJson(jsonread::toObject(value, QStringLiteral("Talk")));
    } catch (const JsonTypeError &) {
        // The error names the offending value, which may belong to a secret line.
        Logger::warning(kTag, QStringLiteral("unreadable chat line dropped"));
        return std::nullopt;
    }
    // Another listener's secret line goes no further: not kept, not logged.
    if (talk.whisper == 1 && talk.userNo != AuthManager::userNo())
        return std::nullopt;
    // Signed out, a line without a member ID counts as the listener's own and is not shown.
    if (kind == MergeKind::live && !AuthManager::isSignin() && talk.userID.isEmpty())
        return std::nullopt;
    // First lines are tested against the board alone, since getInitBoardList empties m_tempList
    // just before merging them.
    if (holds(m_boardList, talk.talkID) || (kind == MergeKind::live && holds(m_tempList, talk.talkID)))
        return std::nullopt;
    std::optional<ChatInfo> line = ChatInfo::fromTalk(talk);
    if (!line)
        Logger::warning(kTag, QStringLiteral("chat line of an unknown kind dropped"));
    return line;
}

bool ChatInfoManager::isOwnLine(const QString &userID)
{
    if (AuthManager::isSignin())
        return userID == AuthManager::userID();
    return userID.isEmpty();
}

// A shown line with id -1 and the same content takes the echo's id, say 120, and acceptedLine then
// refuses further copies of 120. One echo settles one shown line, so two equal messages need two
// echoes.
bool ChatInfoManager::adoptedAsEcho(const ChatInfo &line)
{
    const QString key = line.contentKey();
    for (QList<ChatInfo> *lines : {&m_boardList, &m_tempList}) {
        for (ChatInfo &shown : *lines) {
            // A line shown at once carries a negative id until its echo comes.
            if (shown.talkID < 0 && shown.contentKey() == key) {
                shown.talkID = line.talkID;
                return true;
            }
        }
    }
    // No shown line is waiting, but the same content is still being sent. The key is noted so that
    // sendChatServer adds no second copy, and false lets merge show this one.
    if (m_sending.contains(key))
        m_arrivedWhileSending.append(key);
    return false;
}

void ChatInfoManager::seenOwnLine(const ChatInfo &line)
{
    m_ownSeen.prepend(line);
    if (m_ownSeen.size() > kOwnLinesSeen)
        m_ownSeen.removeLast();
    const QString key = line.contentKey();
    for (qsizetype i = 0; i < m_awaitedEchoes.size(); ++i) {
        const AwaitedEcho &awaited = m_awaitedEchoes.at(i);
        // Equal content is not enough, as the member may have written the same words before: with
        // newerThan 100, a copy with id 100 or less settles nothing, while 101 does.
        if (awaited.line.contentKey() != key || line.talkID <= awaited.newerThan || line.userNo != awaited.line.userNo)
            continue;
        Logger::info(kTag, QStringLiteral("the own line told as not sent came back from the feed: it was made"));
        PostReadBack::settledByEcho(QStringLiteral("chat"), PostedEntry{0, awaited.line.userNo, key, awaited.place});
        // awaited refers into the list and dangles after the removal, so its fields are used
        // before this. The signal comes last, followed by the return, so a slot may change the
        // list without upsetting the loop.
        m_awaitedEchoes.removeAt(i);
        Q_EMIT lateEcho(line);
        return;
    }
}

void ChatInfoManager::awaitLateEcho(const ChatInfo &line, const QString &place, qint64 newerThan)
{
    m_awaitedEchoes.append(AwaitedEcho{line, place, newerThan});
}

QCoro::Task<void> ChatInfoManager::getInitBoardList()
{
    // Only the board counts here: 9 lines still load, 10 do not, however many wait in m_tempList.
    if (m_boardList.size() >= kInitBoardThreshold)
        co_return;
    const QPointer<ChatInfoManager> self(this);
    APIGetInfoChat api;
    auto request = api.getData(m_currentChannelIndex, m_pid, m_currentStationIndex);
    const APIResponse<QJsonObject> response = co_await std::move(request);
    if (!self || !response.success || !response.value)
        co_return;
    // Emptied only once a usable reply is there, so a failed load leaves the shown lines alone. It
    // must precede merge, which would otherwise refuse the ids already held.
    m_boardList.clear();
    m_tempList.clear();
    merge(*response.value, MergeKind::firstLines);
}

void ChatInfoManager::clearTempList()
{
    if (!m_tempList.isEmpty()) {
        // Held-back lines are the newer ones: [9, 8] waiting over [7, 6] becomes [9, 8, 7, 6].
        // Listeners are told after the frame, when m_tempList is already empty.
        m_boardList = m_tempList + m_boardList;
        notifyListeners();
    }
    m_isScrollTop = true;
    m_tempList.clear();
}

void ChatInfoManager::expectOwnLine(const ChatInfo &line)
{
    // A line sent again stands for the one awaited after a failure.
    m_awaitedEchoes.removeIf([key = line.contentKey()](const AwaitedEcho &awaited) { return awaited.line.contentKey() == key; });
    // The same text sent twice makes two entries, and each ending takes out one.
    m_sending.append(line.contentKey());
}

void ChatInfoManager::sendChatServer(const ChatInfo &line)
{
    const QString key = line.contentKey();
    m_sending.removeOne(key);
    // Done before the new line is added, so that the line lands above those that were held back.
    clearTempList();
    // Taken out before the test below, so the note is used up even when the id alone would show
    // that the copy is there.
    const bool arrived = m_arrivedWhileSending.removeOne(key);
    // A line without a positive id is not looked up by id; if no early copy was noted, it is
    // prepended and waits for adoptedAsEcho to give it the feed's id.
    if (arrived || (line.talkID > 0 && (holds(m_boardList, line.talkID) || holds(m_tempList, line.talkID)))) {
        // The feed's copy is shown already.
    } else {
        m_boardList.prepend(line);
    }
    notifyListeners();
}

void ChatInfoManager::forgetOwnLine(const ChatInfo &line)
{
    const QString key = line.contentKey();
    m_sending.removeOne(key);
    // Another send of the same content may still be open and need these notes, so they go only
    // with the last one.
    if (!m_sending.contains(key))
        m_arrivedWhileSending.removeAll(key);
}

QCoro::Task<WriteResult> ChatInfoManager::hideUserText(ChatInfo line)
{
    ModelBlockedUser user;
    user.hideUserNo = line.userNo;
    user.hideProtoVer = 2;
    user.hideDispName = line.dispName;
    QPointer<MyDataManager> data = m_myDataManager;
    setBlocked(line.talkID, true);
    notifyListeners();
    WriteResult hidden;
    if (data) {
        auto hiding = data->addBlockedUser(user);
        // After this wait only locals are used, so the coroutine needs no check that the manager
        // still exists. Without personal data the default WriteResult is returned.
        hidden = co_await std::move(hiding);
    }
    co_return hidden;
}

QCoro::Task<WriteResult> ChatInfoManager::blockUserChat(ChatInfo line)
{
    return hideUserText(std::move(line));
}

QCoro::Task<WriteResult> ChatInfoManager::unblockUserChat(ChatInfo line)
{
    QPointer<MyDataManager> data = m_myDataManager;
    setBlocked(line.talkID, false);
    notifyListeners();
    WriteResult shown;
    if (data) {
        // Goes by the author's number, not the line's id, so it covers the author as a whole.
        auto showing = data->removeBlockedUser(line.userNo);
        shown = co_await std::move(showing);
    }
    co_return shown;
}

// Lines in m_tempList are not searched; they get their mark from filteringBoardList once
// clearTempList has moved them to the board.
void ChatInfoManager::setBlocked(qint64 talkID, bool blocked)
{
    for (ChatInfo &line : m_boardList) {
        if (line.talkID == talkID)
            line.isBlocked = blocked;
    }
}

void ChatInfoManager::notifyListeners()
{
    // The marking in filteringBoardList comes before its first co_await, so it is done by the time
    // the notification is scheduled. Only the removal of hidden lines may come later.
    toolkit::fireAndForget(filteringBoardList(), kTag);
    notifyListenersAfterFrame();
}

QCoro::Task<void> ChatInfoManager::filteringBoardList()
{
    if (m_myDataManager) {
        // Nothing in this loop suspends, so no reply can change the list while it is walked.
        for (ChatInfo &line : m_boardList)
            line.isBlocked = m_myDataManager->checkBlockedUser(line.userNo);
    }
    if (!m_appSettingManager)
        co_return;
    const QPointer<ChatInfoManager> self(this);
    auto read = m_appSettingManager->hideUser();
    const bool hideUser = co_await std::move(read);
    if (!self || !hideUser)
        co_return;
    // Uses the marks as they stand after the wait, which may include lines merged meanwhile. A
    // second notification is needed only if lines were really removed.
    if (m_boardList.removeIf([](const ChatInfo &line) { return line.isBlocked; }) > 0)
        notifyListenersAfterFrame(); // folds into the pending notification when it has not run yet
}
