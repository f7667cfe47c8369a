#include "app/managers/manager_my_data.h"

#include "app/apis/api_del_my_hide_user.h"
#include "app/apis/api_forms.h"
#include "app/apis/api_get_info_attend_prog_all.h"
#include "app/apis/api_get_info_my_hide_user.h"
#include "app/apis/api_get_info_my_podcast_list.h"
#include "app/apis/api_get_info_my_reply.h"
#include "app/apis/api_get_info_my_song_list.h"
#include "app/apis/api_get_info_my_text.h"
#include "app/apis/api_get_info_subscribe_podcast.h"
#include "app/apis/api_get_info_subscribe_prog.h"
#include "app/apis/api_set_info_podcast_item_feel.h"
#include "app/apis/api_set_modify_info_podcast_item_like.h"
#include "app/apis/api_set_my_hide_user.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "app/managers/setting_register.h"
#include "app/services/write_read_back.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"

#include <QJsonDocument>
#include <QPointer>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kTag = "MyDataManager";
const QString kSuccess = u"SUC"_s;

// One stored entry decoded as a JSON object; anything else throws JsonTypeError.
QJsonObject storedObject(const QString &text, const QString &what)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonTypeError(u"a stored "_s + what + u" is not JSON: "_s + error.errorString());
    if (!document.isObject())
        throw JsonTypeError(u"a stored "_s + what + u" is not a JSON object"_s);
    return document.object();
}

qint64 entryBytes(const QString &entry)
{
    return platform::Preferences::writtenBytes(entry);
}

// The entries kept before a new one goes in front: those within the bound, at most room of
// them. Entries an earlier version stored without the bound go.
QStringList boundedEntries(QStringList list, qint64 maxEntryBytes, int room)
{
    list.removeIf([maxEntryBytes](const QString &entry) { return entryBytes(entry) > maxEntryBytes; });
    if (list.size() > room)
        list.resize(room);
    return list;
}

// The chat's entry with its content cut until the entry fits, at a character's boundary.
QString boundedChatEntry(const ModelMyChat &chat)
{
    QString content = chat.content.trimmed();
    for (qsizetype room = MyDataManager::kMaxStoredChatChars;; room = room * 3 / 4) {
        if (content.size() > room) {
            content.truncate(room);
            if (!content.isEmpty() && content.back().isHighSurrogate())
                content.chop(1);
        }
        const QString entry = chat.copyWith(content).toString();
        if (entryBytes(entry) <= MyDataManager::kMaxChatEntryBytes || content.isEmpty())
            return entry;
    }
}

// A coroutine's co_return of a named value that is not its own local moves from it: the
// lists this service keeps are handed out as copies.
template<typename T>
T copyOf(const T &kept)
{
    return kept;
}

// The first record whose field holds the value, if any.
template<typename T, typename Id>
std::optional<T> firstWith(const QList<T> &list, Id T::*field, std::type_identity_t<Id> value)
{
    const auto it = std::find_if(list.cbegin(), list.cend(), [&](const T &item) { return item.*field == value; });
    if (it == list.cend())
        return std::nullopt;
    return *it;
}

template<typename T, typename Id>
std::optional<T> firstWith(const KeptList<T> &list, Id T::*field, std::type_identity_t<Id> value)
{
    return firstWith(list.items(), field, value);
}

// Removes the first record whose field holds the value and hands it back. The match is kept
// (by value) to be made again over a load under way.
template<typename T, typename Id>
std::optional<T> takeFirstWith(KeptList<T> &list, Id T::*field, std::type_identity_t<Id> value)
{
    return list.takeFirst([field, value](const T &item) { return item.*field == value; });
}

// A load step of initialize() whose list is not needed there.
template<typename T>
QCoro::Task<void> discarded(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// The member's list from the endpoint; none when no answer came or the answer could not be
// read (a record of the wrong type), which a screen tells as its list's failure.
// The endpoint is the caller's, which awaits the answer.
template<typename Endpoint>
auto answeredList(Endpoint *api) -> decltype(api->getListIfAnswered(0))
{
    try {
        auto asking = api->getListIfAnswered(AuthManager::userNo());
        co_return co_await std::move(asking);
    } catch (const JsonTypeError &e) {
        Logger::warning(kTag, u"a list of the member could not be read: "_s + QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}

// The member's list from the endpoint, for its model.
template<typename Endpoint>
auto memberList() -> decltype(std::declval<Endpoint &>().getListIfAnswered(0))
{
    Endpoint api;
    auto asking = answeredList(&api);
    co_return co_await std::move(asking);
}

// The attendance record; nothing when it could not be fetched (a failure, not an empty
// record).
QCoro::Task<std::optional<QList<ModelMyAttend>>> attendanceRecord()
{
    APIGetInfoAttendProgAll api;
    auto request = api.getData(AuthManager::userNo());
    const APIResponse<QJsonObject> response = co_await std::move(request);
    if (!response.success || !response.value) {
        Logger::warning(kTag, u"the attendance record could not be fetched"_s);
        co_return std::nullopt;
    }
    co_return apiforms::listOrEmpty(response, "Prog_Attend", &ModelMyAttend::fromJson);
}

// Attendance is counted by the day in Korea.
QDate koreaToday()
{
    return platform::clock().nowUtc().addSecs(AppManager::kKoreaUtcOffsetSeconds).date();
}

bool holdsEpisode(const ModelPodcast &podcast, qint64 itemID)
{
    return std::any_of(podcast.itemList.cbegin(), podcast.itemList.cend(),
                       [itemID](const ModelPodcastEpisode &episode) { return episode.itemID == itemID; });
}

// The first stored listened podcast whose first episode is itemID, with its position.
std::optional<std::pair<qsizetype, ModelPodcast>> findListened(const QStringList &entries, qint64 itemID)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const std::optional<ModelPodcast> podcast = ModelPodcast::fromStoredText(entries.at(i));
        if (podcast && podcast->itemList.first().itemID == itemID)
            return std::make_pair(i, *podcast);
    }
    return std::nullopt;
}

template<typename T>
QString listText(const QList<T> &list)
{
    QStringList texts;
    for (const T &item : list)
        texts.append(item.toString());
    return u"["_s + texts.join(u", "_s) + u"]"_s;
}

} // namespace

MyDataManager::MyDataManager(QObject *parent)
    : ChangeNotifier(parent)
    , m_subscribedPrograms(kTag, u"the subscribed programmes"_s, memberList<APIGetInfoSubscribeProg>)
    , m_subscribedPodcasts(kTag, u"the subscribed podcasts"_s, memberList<APIGetInfoSubscribePodcast>)
    , m_likedSongs(kTag, u"the liked songs"_s, memberList<APIGetInfoMySongList>)
    , m_likedPodcasts(kTag, u"the liked podcasts"_s, memberList<APIGetInfoMyPodcastList>)
    , m_myTexts(kTag, u"the member's texts"_s, memberList<APIGetInfoMyText>)
    , m_myReplies(kTag, u"the member's replies"_s, memberList<APIGetInfoMyReply>)
    , m_blockedUsers(kTag, u"the hidden users"_s, memberList<APIGetInfoMyHideUser>)
    , m_attendance(kTag, u"the attendance record"_s, attendanceRecord)
{
    m_subscribedPrograms.setHeldNote(u"기존에 불러온 구독프로그램 리스트가 존재합니다."_s);
    m_subscribedPodcasts.setHeldNote(u"기존에 불러온 구독한 팟캐스트 리스트가 존재합니다."_s);
    m_likedSongs.setHeldNote(u"기존에 불러온 좋아요한 음악 리스트가 존재합니다."_s);
    Logger::debug(kTag, u"MyDataManager created"_s);
    toolkit::fireAndForget(restoreMyPollSelect(), QString::fromLatin1(kTag));
}

bool MyDataManager::isCurrent(const QPointer<MyDataManager> &self, quint64 session)
{
    return self && self->m_session == session;
}

QCoro::Task<void> MyDataManager::initialize()
{
    // One after the other. A list that cannot be read must not hold up the sign-in nor the
    // lists after it: it stays unfetched, and the screen that shows it asks again and tells
    // its failure there. A reset (a sign-out, or the next sign-in) ends the loading: the
    // member it loads for is gone.
    QPointer<MyDataManager> self(this);
    const quint64 session = m_session;
    const std::function<QCoro::Task<void>()> steps[] = {
        [this] { return restoreMyPollSelect(); },
        [this] { return discarded(getListenPodcastList()); },
        [this] { return discarded(getMyChatList()); },
        [this] { return discarded(m_likedSongs.loadOnce()); },
        [this] { return discarded(m_myReplies.load()); },
        [this] { return discarded(m_subscribedPodcasts.loadOnce()); },
        [this] { return discarded(m_subscribedPrograms.loadOnce()); },
        [this] { return discarded(m_likedPodcasts.loadOnce()); },
    };
    for (const auto &step : steps) {
        if (!isCurrent(self, session))
            co_return;
        try {
            auto loading = step();
            co_await std::move(loading);
        } catch (const std::exception &e) {
            Logger::warning(kTag, u"a list of the member could not be loaded: "_s + QString::fromUtf8(e.what()));
        }
    }
}

QCoro::Task<void> MyDataManager::reset()
{
    Logger::debug(kTag, u"call reset api data()"_s);
    ++m_session;
    m_subscribedPrograms.clear();
    m_subscribedPodcasts.clear();
    m_likedSongs.clear();
    m_songLikes.clear();
    m_attended.clear();
    m_pollDoubts.clear();
    m_myTexts.clear();
    m_myReplies.clear();
    m_blockedUsers.clear();
    m_likedPodcasts.clear();
    m_attendance.clear();
    co_return;
}

template<typename T, typename Id>
QCoro::Task<std::optional<bool>> MyDataManager::reread(KeptList<T> MyDataManager::*list, Id T::*id, std::type_identity_t<Id> wanted)
{
    auto fetching = (this->*list).load();
    const std::optional<QList<T>> answer = co_await std::move(fetching);
    if (!answer)
        co_return std::nullopt;
    co_return firstWith(*answer, id, wanted).has_value();
}

QCoro::Task<std::optional<bool>> MyDataManager::rereadSubscribedProgram(int pid)
{
    return reread(&MyDataManager::m_subscribedPrograms, &ModelSubscribeProg::pid, pid);
}

QCoro::Task<std::optional<bool>> MyDataManager::rereadSubscribedPodcast(int progID)
{
    return reread(&MyDataManager::m_subscribedPodcasts, &ModelPodcastProgram::progID, progID);
}

QCoro::Task<std::optional<bool>> MyDataManager::rereadLikedSong(qint64 songProgPK)
{
    QPointer<MyDataManager> self(this);
    const quint64 session = m_session;
    auto reading = reread(&MyDataManager::m_likedSongs, &ModelSong::songProgPK, songProgPK);
    const std::optional<bool> held = co_await std::move(reading);
    // The server's list says it now, whatever this run's answers said before.
    if (held && isCurrent(self, session)) {
        m_songLikes.insert(songProgPK, *held);
        m_likedSongs.notifyListeners();
    }
    co_return held;
}

void MyDataManager::addSubscribedPrograms(const ModelSubscribeProg &program)
{
    Logger::info(kTag, u"구독 리스트에 프로그램을 추가합니다."_s);
    m_subscribedPrograms.prepend(program, [pid = program.pid](const ModelSubscribeProg &held) { return held.pid == pid; });
}

void MyDataManager::removeSubscribedPrograms(int pid)
{
    if (takeFirstWith(m_subscribedPrograms, &ModelSubscribeProg::pid, pid))
        Logger::info(kTag, u"구독 리스트에 있는 프로그램을 제거합니다."_s);
}

bool MyDataManager::checkSubscribedPrograms(int pid) const
{
    return firstWith(m_subscribedPrograms, &ModelSubscribeProg::pid, pid).has_value();
}

void MyDataManager::addSubscribedPodcasts(const ModelPodcastProgram &program)
{
    Logger::info(kTag, u"구독 리스트에 팟캐스트를 추가합니다."_s);
    m_subscribedPodcasts.prepend(program, [progID = program.progID](const ModelPodcastProgram &held) { return held.progID == progID; });
}

void MyDataManager::removeSubscribedPodcasts(int progID)
{
    if (takeFirstWith(m_subscribedPodcasts, &ModelPodcastProgram::progID, progID))
        Logger::info(kTag, u"구독 리스트에 있는 팟캐스트를 제거합니다."_s);
}

bool MyDataManager::checkSubscribedPodcasts(int progID) const
{
    return firstWith(m_subscribedPodcasts, &ModelPodcastProgram::progID, progID).has_value();
}

std::optional<ModelSong> MyDataManager::findMyLikeSong(qint64 songProgPK) const
{
    return firstWith(m_likedSongs, &ModelSong::songProgPK, songProgPK);
}

bool MyDataManager::isMyLikeSong(const ModelSong &song) const
{
    if (const auto answered = m_songLikes.constFind(song.songProgPK); answered != m_songLikes.cend())
        return *answered;
    return song.myLike == 1 || findMyLikeSong(song.songProgPK).has_value();
}

void MyDataManager::addMyLikeSong(const ModelSong &song)
{
    Logger::info(kTag, u" 좋아요한 음악을 추가합니다."_s);
    // Told after the like is noted: a heart that follows the list reads it.
    m_songLikes.insert(song.songProgPK, true);
    // Made again over a list read before the like, not over one that holds it already.
    m_likedSongs.edit([song](QList<ModelSong> &songs) {
        if (firstWith(songs, &ModelSong::songProgPK, song.songProgPK))
            return;
        if (songs.size() == kMaxLikedSongs)
            songs.removeLast();
        songs.prepend(song);
    });
}

void MyDataManager::removeMyLikeSong(qint64 songProgPK)
{
    // Also a song liked before the list was loaded, or beyond it, is unliked now.
    m_songLikes.insert(songProgPK, false);
    if (const std::optional<ModelSong> removed = takeFirstWith(m_likedSongs, &ModelSong::songProgPK, songProgPK))
        Logger::info(kTag, u"좋아요한 "_s + removed->title + u"을 제거합니다."_s);
    else
        m_likedSongs.notifyListeners();
}

void MyDataManager::modifyMyLikeSong(const ModelSong &song, bool liked)
{
    if (!liked) {
        removeMyLikeSong(song.songProgPK);
    } else if (!findMyLikeSong(song.songProgPK)) {
        addMyLikeSong(song);
    } else {
        m_songLikes.insert(song.songProgPK, true);
        m_likedSongs.notifyListeners();
    }
}

void MyDataManager::addAttendedToday(int pid)
{
    m_attended.insert(pid, koreaToday());
    Q_EMIT attendedToday(pid);
}

bool MyDataManager::checkAttendedToday(int pid) const
{
    return m_attended.value(pid) == koreaToday();
}

bool MyDataManager::checkBlockedUser(int userNo) const
{
    return firstWith(m_blockedUsers, &ModelBlockedUser::hideUserNo, userNo).has_value();
}

QCoro::Task<std::optional<bool>> MyDataManager::holdsBlockedUser(int hideUserNo)
{
    auto reading = m_blockedUsers.load();
    const std::optional<QList<ModelBlockedUser>> hidden = co_await std::move(reading);
    if (!hidden)
        co_return std::nullopt;
    co_return firstWith(*hidden, &ModelBlockedUser::hideUserNo, hideUserNo).has_value();
}

QCoro::Task<WriteResult> MyDataManager::addBlockedUser(ModelBlockedUser user)
{
    QPointer<MyDataManager> self(this);
    const quint64 session = m_session;
    const int member = AuthManager::userNo();
    const WriteReadBack::Write write = [user, member]() -> QCoro::Task<WriteAnswer> {
        APISetMyHideUser api;
        auto sending = api.getData(user.hideDispName, user.hideUserNo, member);
        const APIResponse<QJsonObject> response = co_await std::move(sending);
        co_return WriteAnswer::of(response, u"Result"_s);
    };
    // The server may have hidden the listener or not without an answer: its list says which
    // (and the list held here follows it).
    const WriteReadBack::Holds hidden = [self, hideUserNo = user.hideUserNo]() -> QCoro::Task<std::optional<bool>> {
        if (!self)
            co_return std::nullopt;
        auto reading = self->holdsBlockedUser(hideUserNo);
        co_return co_await std::move(reading);
    };
    // "DUP": the server had the listener hidden already.
    auto running = WriteReadBack::run(member, u"hide/"_s + QString::number(user.hideUserNo), write, {kSuccess, u"DUP"_s}, hidden);
    const WriteResult settled = co_await std::move(running);
    // After a reset the list belongs to another session: the hidden user is not added to it.
    if (settled.done() && isCurrent(self, session) && !checkBlockedUser(user.hideUserNo))
        m_blockedUsers.prepend(user, [hideUserNo = user.hideUserNo](const ModelBlockedUser &held) { return held.hideUserNo == hideUserNo; });
    if (self) {
        Logger::info(kTag, u"차단/숨긴 유저번호를 추가합니다."_s);
        Logger::info(kTag, listText(m_blockedUsers.items()) + u" 차단/숨긴 유저 리스트입니다."_s);
    }
    co_return settled;
}

QCoro::Task<WriteResult> MyDataManager::removeBlockedUser(int hideUserNo)
{
    QPointer<MyDataManager> self(this);
    const quint64 session = m_session;
    const int member = AuthManager::userNo();
    const WriteReadBack::Write write = [hideUserNo, member]() -> QCoro::Task<WriteAnswer> {
        APIDelMyHideUser api;
        auto sending = api.getData(hideUserNo, member);
        const APIResponse<QJsonObject> response = co_await std::move(sending);
        co_return WriteAnswer::of(response, u"Result"_s);
    };
    const WriteReadBack::Holds shown = [self, hideUserNo]() -> QCoro::Task<std::optional<bool>> {
        if (!self)
            co_return std::nullopt;
        auto reading = self->holdsBlockedUser(hideUserNo);
        const std::optional<bool> hidden = co_await std::move(reading);
        co_return hidden ? std::optional<bool>(!*hidden) : std::nullopt;
    };
    auto running = WriteReadBack::run(member, u"unhide/"_s + QString::number(hideUserNo), write, {kSuccess}, shown);
    const WriteResult settled = co_await std::move(running);
    // Also when it is not held now while a load runs: that load must not bring it back.
    if (settled.done() && isCurrent(self, session) && (checkBlockedUser(hideUserNo) || m_blockedUsers.isLoading())) {
        m_blockedUsers.edit([hideUserNo](QList<ModelBlockedUser> &users) {
            users.removeIf([hideUserNo](const ModelBlockedUser &user) { return user.hideUserNo == hideUserNo; });
        });
    }
    co_return settled;
}

QCoro::Task<WriteResult> MyDataManager::episodeLikeAnswer(std::function<QCoro::Task<ModelRoziziReturn>()> write, qint64 itemID, bool liked)
{
    QPointer<MyDataManager> self(this);
    const quint64 session = m_session;
    WriteAnswer answer;
    try {
        auto writing = write();
        const ModelRoziziReturn result = co_await std::move(writing);
        answer.result = result.result;
    } catch (const std::exception &e) {
        answer = WriteAnswer::unreadable(QString::fromUtf8(e.what()));
    }
    // The like may have been made or not: the server's list says. Whatever was loaded before
    // may be wrong now: without that list it is asked for again next time.
    const WriteReadBack::Holds holds = [self, session, itemID, liked]() -> QCoro::Task<std::optional<bool>> {
        if (!isCurrent(self, session))
            co_return std::nullopt;
        self->m_likedPodcasts.clear();
        auto reading = self->m_likedPodcasts.load();
        const std::optional<QList<ModelPodcast>> list = co_await std::move(reading);
        if (!list)
            co_return std::nullopt;
        const bool held = std::any_of(list->cbegin(), list->cend(), [itemID](const ModelPodcast &entry) { return holdsEpisode(entry, itemID); });
        co_return held == liked;
    };
    const bool readBack = !answer.answered() || answer.result->isEmpty();
    auto settling = WriteReadBack::settle(answer, {kSuccess}, holds);
    const WriteResult settled = co_await std::move(settling);
    // The list read back (or dropped) is shown; a done like or unlike notifies on its own.
    if (readBack && !settled.done() && self)
        m_likedPodcasts.notifyListeners();
    co_return settled;
}

QCoro::Task<WriteOutcome> MyDataManager::onLikeMyPodcast(ModelPodcast podcast, qint64 itemID)
{
    QPointer<MyDataManager> self(this);
    const quint64 session = m_session;
    const auto feel = [itemID]() -> QCoro::Task<ModelRoziziReturn> {
        APISetInfoPodcastItemFeel api;
        ModelRoziziReturn answer = co_await api.getModel(itemID, AuthManager::userNo());
        if (answer.result == QLatin1String("DUP")) {
            // A like recorded before is switched on again instead.
            APISetModifyInfoPodcastItemLike like;
            answer = co_await like.getModel(0, itemID, AuthManager::userNo());
        }
        co_return answer;
    };
    auto sending = episodeLikeAnswer(feel, itemID, true);
    const WriteResult settled = co_await std::move(sending);
    // After a reset the liked list is not loaded again for the member who liked.
    if (!settled.done() || !isCurrent(self, session))
        co_return settled.outcome;
    auto loading = m_likedPodcasts.loadOnce();
    co_await std::move(loading);
    if (!isCurrent(self, session))
        co_return settled.outcome;
    // Without the server's list (its call failed) the next load brings the new like along; a
    // list first fetched just now, after the server took the like, holds it already (held
    // twice, one unlike would leave it liked).
    const bool held = m_likedPodcasts.isLoaded()
                      && std::any_of(m_likedPodcasts.items().cbegin(), m_likedPodcasts.items().cend(),
                                     [itemID](const ModelPodcast &entry) { return holdsEpisode(entry, itemID); });
    if (m_likedPodcasts.isLoaded() && !held) {
        ModelPodcast liked;
        liked.progInfo = podcast.progInfo;
        liked.itemList = podcast.itemList;
        m_likedPodcasts.prepend(liked, [itemID](const ModelPodcast &entry) { return holdsEpisode(entry, itemID); });
    } else {
        // The episode's like changed though the list did not here: what shows it asks again.
        m_likedPodcasts.notifyListeners();
    }
    Logger::info(kTag, u" 좋아요한 리스트에 팟캐스트를 추가합니다."_s);
    co_return settled.outcome;
}

QCoro::Task<WriteOutcome> MyDataManager::onUnLikeMyPodcast(qint64 itemID)
{
    QPointer<MyDataManager> self(this);
    const auto unlike = [itemID]() -> QCoro::Task<ModelRoziziReturn> {
        APISetModifyInfoPodcastItemLike api;
        co_return co_await api.getModel(2, itemID, AuthManager::userNo());
    };
    auto sending = episodeLikeAnswer(unlike, itemID, false);
    const WriteResult settled = co_await std::move(sending);
    if (!settled.done() || !self)
        co_return settled.outcome;
    // Also while the list is not loaded: a load under way must not bring the episode back.
    const std::optional<ModelPodcast> removed = m_likedPodcasts.takeFirst([itemID](const ModelPodcast &podcast) { return holdsEpisode(podcast, itemID); });
    if (removed)
        Logger::info(kTag, u"좋아요한 "_s + removed->progInfo.progName + u"을 제거합니다."_s);
    else
        m_likedPodcasts.notifyListeners(); // the episode's like changed though the list did not here
    co_return settled.outcome;
}

QCoro::Task<bool> MyDataManager::matchMyLikePodcastList(qint64 itemID)
{
    if (AuthManager::isSignOut())
        co_return false;
    auto loading = m_likedPodcasts.loadOnce();
    const std::optional<QList<ModelPodcast>> answered = co_await std::move(loading);
    const QList<ModelPodcast> liked = answered.value_or(QList<ModelPodcast>());
    co_return std::any_of(liked.cbegin(), liked.cend(),
                          [itemID](const ModelPodcast &podcast) { return holdsEpisode(podcast, itemID); });
}

QCoro::Task<QList<ModelMyChat>> MyDataManager::getMyChatList()
{
    const std::optional<QStringList> entries = SettingRegister::sentChats.stored();
    if (!entries)
        co_return copyOf(m_myChats);
    QList<ModelMyChat> chats;
    for (const QString &entry : *entries) {
        const ModelMyChat chat = ModelMyChat::fromJson(storedObject(entry, u"chat"_s));
        chats.append(chat.copyWith(chat.content.trimmed().replace(QLatin1Char('\n'), u"\\n"_s)));
    }
    m_myChats = chats;
    co_return copyOf(m_myChats);
}

QCoro::Task<void> MyDataManager::addMyChat(ModelMyChat chat)
{
    const QString entry = boundedChatEntry(chat);
    QStringList list = SettingRegister::sentChats.value();
    list = boundedEntries(std::move(list), kMaxChatEntryBytes, kMaxChats - 1);
    if (entryBytes(entry) <= kMaxChatEntryBytes)
        list.prepend(entry);
    else
        Logger::warning(kTag, u"a chat too long to keep even without its content is not kept"_s);
    SettingRegister::sentChats.set(list);
    notifyListeners();
    co_return;
}

QCoro::Task<QList<ModelPodcast>> MyDataManager::getListenPodcastList()
{
    const std::optional<QStringList> entries = SettingRegister::listenedEpisodes.stored();
    if (!entries)
        co_return copyOf(m_listenedPodcasts);
    QList<ModelPodcast> podcasts;
    for (const QString &entry : *entries) {
        if (std::optional<ModelPodcast> podcast = ModelPodcast::fromStoredText(entry))
            podcasts.append(*podcast);
    }
    m_listenedPodcasts = podcasts;
    co_return copyOf(m_listenedPodcasts);
}

QCoro::Task<void> MyDataManager::addListenPodcast(ModelPodcast podcast)
{
    const std::optional<QString> entry = podcast.toString(); // the first episode only
    if (!entry)
        co_return;
    if (entryBytes(*entry) > kMaxListenedEntryBytes) {
        Logger::warning(kTag, u"a listened episode too long to keep is not kept: itemID "_s
                                  + QString::number(podcast.itemList.first().itemID));
        co_return;
    }
    QStringList list = SettingRegister::listenedEpisodes.value();
    if (const auto listed = findListened(list, podcast.itemList.first().itemID)) {
        Logger::debug(kTag, u"같은 아이템이 존재하여 삭제합니다..."_s);
        list.removeAt(listed->first);
    }
    list = boundedEntries(std::move(list), kMaxListenedEntryBytes, kMaxListenedPodcasts - 1);
    list.prepend(*entry);
    SettingRegister::listenedEpisodes.set(list);
    co_return;
}

QCoro::Task<std::optional<ModelPodcast>> MyDataManager::checkListenPodcast(qint64 itemID)
{
    const QStringList list = SettingRegister::listenedEpisodes.value();
    if (const auto listed = findListened(list, itemID))
        co_return listed->second;
    co_return std::nullopt;
}

QString MyDataManager::myPollSelectKey()
{
    return myPollSelect().key();
}

Setting<QString> MyDataManager::myPollSelect()
{
    return SettingRegister::pollAnswers.at(QString::number(AuthManager::userNo()));
}

QCoro::Task<void> MyDataManager::restoreMyPollSelect()
{
    const QString text = myPollSelect().value();
    QMap<QString, int> selections;
    if (!text.isEmpty()) {
        // A corrupt text must not stop a sign-in's loading, nor leave the answers of the
        // member read before in place.
        try {
            const QJsonObject object = storedObject(text, u"poll selection"_s);
            for (auto it = object.begin(); it != object.end(); ++it) {
                if (!it.value().isDouble())
                    throw JsonTypeError(it.key(), "a number", it.value());
                selections.insert(it.key(), jsonread::toInt(it.value(), it.key()));
            }
            Logger::info(kTag, u"restoreMyPollSelect: "_s + text);
        } catch (const JsonTypeError &e) {
            Logger::error(kTag, u"restoreMyPollSelect: the stored answers are dropped: "_s + QString::fromUtf8(e.what()));
            selections.clear();
        }
    }
    m_pollSelections = selections;
    co_return;
}

void MyDataManager::saveMyPollSelect()
{
    if (m_pollSelections.size() > kMaxPollSelections) {
        QList<qint64> polls;
        for (const QString &poll : m_pollSelections.keys())
            polls.append(poll.toLongLong());
        std::sort(polls.begin(), polls.end(), std::greater<>());
        const qint64 oldestKept = polls.at(kMaxPollSelections - 1);
        m_pollSelections.removeIf([oldestKept](QMap<QString, int>::iterator poll) { return poll.key().toLongLong() < oldestKept; });
    }
    QJsonObject object;
    for (auto it = m_pollSelections.cbegin(); it != m_pollSelections.cend(); ++it)
        object.insert(it.key(), it.value());
    Logger::info(kTag, u"MyPollSelect is saved!"_s);
    myPollSelect().set(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

int MyDataManager::getMyPollSelect(qint64 pollID) const
{
    return m_pollSelections.value(QString::number(pollID), -1);
}

void MyDataManager::setMyPollSelect(qint64 pollID, int itemNo)
{
    m_pollDoubts.remove(pollID);
    m_pollSelections.insert(QString::number(pollID), itemNo);
    saveMyPollSelect();
}

std::optional<int> MyDataManager::pollVoteInDoubt(qint64 pollID) const
{
    const auto it = m_pollDoubts.constFind(pollID);
    return it == m_pollDoubts.cend() ? std::nullopt : std::optional<int>(*it);
}

void MyDataManager::setPollVoteInDoubt(qint64 pollID, int itemNo)
{
    m_pollDoubts.insert(pollID, itemNo);
}
