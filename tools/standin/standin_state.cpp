#include "tools/standin/standin_state.h"

#include "tools/standin/standin_common.h"

#include <QFile>
#include <QJsonDocument>

#include <algorithm>
#include <tuple>

namespace {

using standin::kAppData;
using standin::kDup;
using standin::kErr;
using standin::kSuc;
using standin::readObject;

// Part of the lookup key of the question routes, so it must equal the server name that the caller
// passes to answer().
const QString kMemberService = QStringLiteral("memberService");

// The key is a parameter because the paths differ in how they spell it: votes answer under
// "Result", subscriptions and check-ins under "result", the like switch under "RetVal".
QJsonObject result(const QString &key, const QString &text)
{
    return QJsonObject{{key, text}};
}

// Converts the numeric code of requests and settings to the letter shown in the attendance ranks.
// A code other than 1 or 2, including the 0 of a missing value, gives an empty string.
QString genderText(int code)
{
    return code == 1 ? QStringLiteral("M") : code == 2 ? QStringLiteral("F")
                                                       : QString();
}

} // namespace

QString StandinState::Call::text(const char *key) const
{
    return request.queryValue(QLatin1String(key));
}

// Gives nullopt when the value is empty, not a whole decimal number or too large for an int, so
// each handler picks its own fallback. Where 0 is a valid value, as for "ch" or "subscribe", the
// handlers fall back to -1 so that an absent parameter is refused.
std::optional<int> StandinState::Call::number(const char *key) const
{
    bool ok = false;
    const int value = text(key).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Never negative: "17" gives 17, while "-5", "abc" and an absent value give 0. Handlers take 0 as
// "no member" and refuse to write for it.
int StandinState::Call::userNo() const
{
    return std::max(0, number("userNo").value_or(0));
}

// The check-in rule compares this text, so the day changes at midnight in Korea and not at
// midnight UTC. It follows the time given to answer(), which lets a set clock move the day.
QString StandinState::Call::koreaDate() const
{
    return StandinLiveData::koreaTime(utc).toString(QStringLiteral("yyyy-MM-dd"));
}

QString StandinState::Call::koreaDateTime() const
{
    return StandinLiveData::koreaTime(utc).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The demo member's number comes from the settings. Without a "userNo" there it would be 0, the
// number that the writing handlers refuse, so the settings must name a positive one.
StandinState::StandinState(const QDir &data, StandinLiveData &live, const QJsonObject &demoMember)
    : m_data(data)
    , m_live(live)
    , m_demo(demoMember)
    , m_demoNo(demoMember.value(QStringLiteral("userNo")).toInt())
{
    // Needs m_data, m_demo and m_demoNo already set, since the file lists are read through m_data
    // and the demo member's entries are stored under m_demoNo.
    seed(data);
    installRoutes();
}

std::optional<QJsonObject> StandinState::answer(const QString &server, const fakes::RecordedRequest &request, const QDateTime &utc)
{
    // The key is the server name directly followed by the path, as route() builds it:
    // "memberService" and "/mobile/cs/SetInfo_CS.asp" give
    // "memberService/mobile/cs/SetInfo_CS.asp". The match is exact, and nullopt tells the caller
    // that this state has no answer of its own, which is different from an error reply.
    const auto it = m_routes.constFind(server + request.path);
    if (it == m_routes.constEnd())
        return std::nullopt;
    return (*it)(Call{request, utc});
}

// The path must begin with a slash, because nothing is put between it and the server name.
void StandinState::route(const QString &server, const QString &path, Handler handler)
{
    m_routes.insert(server + path, std::move(handler));
}

// Paths are relative to the data folder. A key that is absent or does not hold an array gives an
// empty list, so the loops over it simply do nothing.
QJsonArray StandinState::fileList(const QString &path, const QString &key) const
{
    return readObject(m_data.filePath(path)).value(key).toArray();
}

// Joins two sources under one key: the page's own file first, then the entries of the same key in
// settings/myPage.json. The order matters, as the lists are later replied in the order they were
// stored.
QJsonArray StandinState::demoList(const QString &path, const QString &key) const
{
    QJsonArray list = fileList(path, key);
    for (const QJsonValue &value : fileList(QStringLiteral("settings/myPage.json"), key))
        list.append(value);
    return list;
}

// The state at the start of the run: the demo member's lists are the files of its pages.
void StandinState::seed(const QDir &data)
{
    const QJsonObject boards = readObject(data.filePath(QStringLiteral("settings/boards.json")));
    // Reads both the board entries and the demo member's page entries, which name some fields
    // differently: "pid" falls back to "progID" and "modDate" to "regDate". Other missing fields
    // become 0 or an empty string.
    const auto readText = [](const QJsonObject &o) {
        Text text;
        text.textID = o.value(QStringLiteral("textID")).toInt();
        text.textType = o.value(QStringLiteral("textType")).toInt();
        text.pid = o.value(QStringLiteral("pid")).toInt(o.value(QStringLiteral("progID")).toInt());
        text.station = o.value(QStringLiteral("station")).toInt();
        text.ch = o.value(QStringLiteral("ch")).toInt();
        text.userNo = o.value(QStringLiteral("userNo")).toInt();
        text.blocked = o.value(QStringLiteral("blocked")).toInt();
        text.title = o.value(QStringLiteral("title")).toString();
        text.content = o.value(QStringLiteral("content")).toString();
        text.reqSong = o.value(QStringLiteral("reqSong")).toString();
        text.modDate = o.value(QStringLiteral("modDate")).toString(o.value(QStringLiteral("regDate")).toString());
        text.userID = o.value(QStringLiteral("userID")).toString();
        text.dispName = o.value(QStringLiteral("dispName")).toString();
        return text;
    };
    for (const QJsonValue &value : boards.value(QStringLiteral("toDJTexts")).toArray())
        m_texts.append(readText(value.toObject()));
    // These entries belong to the demo member whatever number the file carries, so userNo is
    // overwritten. Without that, a lookup by member would miss them.
    for (const QJsonValue &value : demoList(QStringLiteral("appData/50/08/GetInfo_MyText.asp.json"), QStringLiteral("My_Text"))) {
        Text text = readText(value.toObject());
        text.userNo = m_demoNo;
        m_texts.append(text);
    }

    // The field that holds the parent's id depends on the source, so the caller names it:
    // "photoID" in the photo replies of boards.json, but "parentID" in the demo member's own list.
    const auto readReply = [](ReplyKind kind, const QJsonObject &o, const char *parentKey) {
        Reply reply;
        reply.kind = kind;
        reply.parentID = o.value(QLatin1String(parentKey)).toInt();
        reply.replyID = o.value(QStringLiteral("replyID")).toInt();
        reply.userNo = o.value(QStringLiteral("userNo")).toInt();
        reply.blocked = o.value(QStringLiteral("blocked")).toInt();
        reply.station = o.value(QStringLiteral("station")).toInt();
        reply.ch = o.value(QStringLiteral("ch")).toInt();
        reply.progID = o.value(QStringLiteral("progID")).toInt();
        reply.progName = o.value(QStringLiteral("progName")).toString();
        reply.userID = o.value(QStringLiteral("userID")).toString();
        reply.dispName = o.value(QStringLiteral("dispName")).toString();
        reply.content = o.value(QStringLiteral("content")).toString();
        reply.modDate = o.value(QStringLiteral("modDate")).toString(o.value(QStringLiteral("regDate")).toString());
        return reply;
    };
    // Each row gives the key of a list in boards.json, the kind its replies get and the field with
    // the parent's id. All kinds end up in the one list m_replies, so the kind is needed to tell a
    // photo 5 from an event 5.
    const std::tuple<const char *, ReplyKind, const char *> others[] = {
        {"toDJReplies", ReplyKind::toDJ, "textID"},
        {"photoReplies", ReplyKind::photo, "photoID"},
        {"podcastProgReplies", ReplyKind::podcastProgramme, "progID"},
        {"podcastItemReplies", ReplyKind::podcastEpisode, "itemID"},
        {"eventReplies", ReplyKind::event, "eventID"},
    };
    for (const auto &[key, kind, parentKey] : others) {
        for (const QJsonValue &value : boards.value(QLatin1String(key)).toArray())
            m_replies.append(readReply(kind, value.toObject(), parentKey));
    }
    for (const QJsonValue &value : demoList(QStringLiteral("appData/50/08/GetInfo_MyReply.asp.json"), QStringLiteral("My_Reply"))) {
        const QJsonObject o = value.toObject();
        const int type = o.value(QStringLiteral("replyType")).toInt();
        // The numbers are the "replyType" values of the demo member's reply page. Any other value,
        // and also a missing one (read as 0), is filed as an event reply.
        const ReplyKind kind = type == 1   ? ReplyKind::photo
                               : type == 4 ? ReplyKind::toDJ
                               : type == 5 ? ReplyKind::podcastProgramme
                               : type == 6 ? ReplyKind::podcastEpisode
                                           : ReplyKind::event;
        Reply reply = readReply(kind, o, "parentID");
        reply.userNo = m_demoNo;
        m_replies.append(reply);
    }

    for (const QJsonValue &value : fileList(QStringLiteral("appData/50/03/GetInfo_Podcast_Program.asp.json"), QStringLiteral("Podcast_Program")))
        m_podcastProgrammes.append(value.toObject());
    const QJsonObject episodes = readObject(data.filePath(QStringLiteral("settings/podcastEpisodes.json"))).value(QStringLiteral("episodes")).toObject();
    // JSON object keys are strings, so "12" is turned into the number 12 under which that array of
    // episodes is stored. episode() later returns this number together with the episode it finds.
    for (auto it = episodes.constBegin(); it != episodes.constEnd(); ++it)
        m_episodes.insert(it.key().toInt(), it.value().toArray());
    m_attendanceRanks = fileList(QStringLiteral("appData/50/05/GetInfo_Attend_Top100.asp.json"), QStringLiteral("Prog_Attend_Top100"));

    // The reference is used to the end of the function, so nothing below may add another member,
    // as that could move the record in its container.
    Member &demo = member(m_demoNo);
    // Appending keeps the file's order. Later subscriptions are prepended, so they come before all
    // of these.
    for (const QJsonValue &value : fileList(QStringLiteral("appData/50/05/GetInfo_Subscribe_Prog.asp.json"), QStringLiteral("Subscribe_Prog")))
        demo.programmes.append(value.toObject().value(QStringLiteral("pid")).toInt());
    for (const QJsonValue &value : fileList(QStringLiteral("appData/50/05/GetInfo_Subscribe_Podcast.asp.json"), QStringLiteral("Subscribe_Podcast")))
        demo.podcasts.append(value.toObject().value(QStringLiteral("progID")).toInt());
    for (const QJsonValue &value : fileList(QStringLiteral("appData/50/08/GetInfo_HideUser.asp.json"), QStringLiteral("HideUser")))
        demo.hidden.append(value.toObject());
    // The whole song object is kept with the like, because the song list is replied from this copy
    // and not looked up again. The key is read as a 64-bit integer, the same width the like
    // handlers parse from the request.
    for (const QJsonValue &value : demoList(QStringLiteral("appData/50/02/GetInfo_MySong_List.asp.json"), QStringLiteral("MySongList"))) {
        const QJsonObject song = value.toObject();
        demo.songLikes.append(Like{song.value(QStringLiteral("SongProgPK")).toInteger(), song, true});
    }
    for (const QJsonValue &value : demoList(QStringLiteral("appData/50/03/GetInfo_Podcast_LikeList.asp.json"), QStringLiteral("MyPodcast"))) {
        // Nested (the episode under "itemList") or flat.
        const QJsonObject podcast = value.toObject();
        const QJsonArray items = podcast.value(QStringLiteral("itemList")).toArray();
        // Only the first entry of "itemList" counts; without one, the object itself is taken as
        // the episode. The like keeps just the item id and an empty object in place of the
        // episode's data.
        const QJsonObject item = items.isEmpty() ? podcast : items.first().toObject();
        demo.episodeLikes.append(Like{item.value(QStringLiteral("itemID")).toInteger(), {}, true});
    }
    for (const QJsonValue &value : fileList(QStringLiteral("appData/50/05/GetInfo_Attend_Prog_All.asp.json"), QStringLiteral("Prog_Attend"))) {
        const QJsonObject o = value.toObject();
        // "pid" is a string in this file, as it is in the reply of GetInfo_Attend_Prog_All.asp,
        // hence the two conversions; a bare JSON number would read as 0. The date of the last
        // check-in stays empty, so the demo member can still check in on the first day of the run.
        demo.attendance.append(Attendance{o.value(QStringLiteral("pid")).toString().toInt(), o.value(QStringLiteral("attendCnt")).toInt(),
                                          QString(), genderText(m_demo.value(QStringLiteral("gender")).toInt()), QString(),
                                          m_demo.value(QStringLiteral("userID")).toString(),
                                          m_demo.value(QStringLiteral("dispName")).toString()});
    }
    for (const QJsonValue &value : fileList(QStringLiteral("memberService/mobile/cs/GetInfo_CS.asp.json"), QStringLiteral("My_CS_List")))
        demo.questions.append(value.toObject());
}

// Looks up without adding: an unknown number gives null, which the list handlers turn into an
// empty list. The pointer leads into m_members, so use it before anything changes that container.
const StandinState::Member *StandinState::findMember(int userNo) const
{
    const auto it = m_members.constFind(userNo);
    return it == m_members.constEnd() ? nullptr : &*it;
}

// The demo member's identity comes from the settings even if the request says otherwise; for other
// members the settings hold nothing, so the request's own value is used.
QString StandinState::userIdOf(int userNo, const Call &call) const
{
    return userNo == m_demoNo ? m_demo.value(QStringLiteral("userID")).toString() : call.text("userID");
}

QString StandinState::dispNameOf(int userNo, const Call &call) const
{
    return userNo == m_demoNo ? m_demo.value(QStringLiteral("dispName")).toString() : call.text("dispName");
}

// Searches today's schedules of channels 0 to 2 and returns a copy of the first entry with this
// PID. The handlers also use it as the test of whether a programme exists, so a programme absent
// from all three schedules cannot be subscribed to or checked in on.
std::optional<QJsonObject> StandinState::programme(int pid) const
{
    for (int ch = 0; ch < 3; ++ch) {
        for (const QJsonValue &value : m_live.daySchedule(ch)) {
            if (value.toObject().value(QStringLiteral("PID")).toInt() == pid)
                return value.toObject();
        }
    }
    return std::nullopt;
}

std::optional<QJsonObject> StandinState::podcastProgramme(int progID) const
{
    for (const QJsonObject &programme : m_podcastProgrammes) {
        if (programme.value(QStringLiteral("progID")).toInt() == progID)
            return programme;
    }
    return std::nullopt;
}

// Goes through the lists of all podcast programmes, since a request may name only the episode. The
// first match wins, so item ids have to be unique across programmes and not just within one.
std::optional<std::pair<QJsonObject, int>> StandinState::episode(int itemID) const
{
    for (auto it = m_episodes.constBegin(); it != m_episodes.constEnd(); ++it) {
        for (const QJsonValue &value : it.value()) {
            if (value.toObject().value(QStringLiteral("itemID")).toInt() == itemID)
                return std::pair{value.toObject(), it.key()};
        }
    }
    return std::nullopt;
}

// A member's records as a list reply under listKey, newest first.
void StandinState::routeRecords(const QString &server, const QString &path, const QString &listKey, QList<QJsonObject> Member::*records)
{
    // The pointer to member selects which list of Member to reply, so hidden users and questions
    // share this code. The order is the stored one and is newest first only because the writing
    // handlers prepend.
    route(server, path, [this, listKey, records](const Call &call) {
        QJsonArray list;
        // A member without a record gets an empty list under the key, not an error.
        if (const Member *m = findMember(call.userNo())) {
            for (const QJsonObject &record : m->*records)
                list.append(record);
        }
        return QJsonObject{{listKey, list}};
    });
}

// Removes the member's record whose idKey has the request's value.
void StandinState::routeRecordRemoval(const QString &server, const QString &path, const char *idKey, QList<QJsonObject> Member::*records)
{
    // The handler keeps idKey as a bare pointer, so callers must pass a string literal or other
    // text that outlives the routes. The same name serves as the query parameter and as the field
    // in the record.
    route(server, path, [this, idKey, records](const Call &call) {
        const int id = call.number(idKey).value_or(0);
        // Number 0 is stopped before member() is reached, so no record is touched for a request
        // without a member. The count of removed records decides the reply: none means an error,
        // so removing the same id twice fails the second time.
        const qsizetype removed = call.userNo() == 0 ? 0 : (member(call.userNo()).*records).removeIf([idKey, id](const QJsonObject &record) {
            return record.value(QLatin1String(idKey)).toInt() == id;
        });
        return result(QStringLiteral("Result"), removed > 0 ? kSuc : kErr);
    });
}

void StandinState::installRoutes()
{
    installBoardRoutes();
    installReplyRoutes();
    installPodcastRoutes();
    installPersonalRoutes();
    installAttendanceRoutes();
}

// Chat lines, votes, song likes, subscriptions, hidden users and questions.
void StandinState::installPersonalRoutes()
{
    route(kAppData, QStringLiteral("/50/04/Write_Chat.asp"), [this](const Call &call) {
        const int userNo = call.userNo();
        const int ch = call.number("ch").value_or(-1);
        const int pid = call.number("pid").value_or(0);
        const int talkType = call.number("talkType").value_or(-1);
        const QString talkText = call.text("talkText");
        // The channel is checked before the live data is asked, so an absent or out-of-range "ch"
        // leads to an empty list and a refusal.
        const QJsonArray onAir = ch >= 0 && ch <= 2 ? m_live.programNow(ch, call.utc).data.value(QStringLiteral("ProgramList")).toArray()
                                                    : QJsonArray();
        // A line is accepted only for the programme on air at the time of the request, taken from
        // the first entry of the list. The test for an empty list must come first, because first()
        // needs an element.
        const bool onAirNow = !onAir.isEmpty() && onAir.first().toObject().value(QStringLiteral("PID")).toInt() == pid;
        // Type 1 may come without text; types 0 and 2 need something other than blanks.
        const bool hasText = talkType == 1 || !talkText.trimmed().isEmpty();
        QString answer = kErr;
        if (userNo > 0 && onAirNow && talkType >= 0 && talkType <= 2 && hasText) {
            // The line goes into the live data rather than into the member's record, as that is
            // the source from which the chat is served. The names come from userIdOf() and
            // dispNameOf(), so the demo member's lines carry the names of the settings.
            m_live.addChatLine(ch, pid,
                               QJsonObject{{QStringLiteral("userNo"), userNo},
                                           {QStringLiteral("protoVer"), call.number("protoVer").value_or(2)},
                                           {QStringLiteral("userID"), userIdOf(userNo, call)},
                                           {QStringLiteral("dispName"), dispNameOf(userNo, call)},
                                           {QStringLiteral("talkType"), talkType},
                                           {QStringLiteral("whisper"), call.number("whisper").value_or(0)},
                                           {QStringLiteral("emoClass"), call.number("emoClass").value_or(0)},
                                           {QStringLiteral("emoCode"), call.number("emoCode").value_or(0)},
                                           {QStringLiteral("talkText"), talkText}},
                               call.utc);
            answer = kSuc;
        }
        // The result sits one level deeper than result() would put it, and the pid is echoed on
        // refusal too.
        return QJsonObject{{QStringLiteral("Result"), QJsonObject{{QStringLiteral("Result"), answer}, {QStringLiteral("pid"), pid}}}};
    });

    // A vote counts once per member and poll: a new choice moves it. "prevChoiceNo" must name
    // the vote held (absent: none), or the vote is refused and changes nothing.
    route(kAppData, QStringLiteral("/50/04/SetInfo_Poll_Click.asp"), [this](const Call &call) {
        const int userNo = call.userNo();
        const int pollID = call.number("poll_ID").value_or(0);
        const int item = call.number("itemNo").value_or(0);
        const QString itemKey = QStringLiteral("item%1").arg(item);
        // A choice is known when a poll with this id has a non-empty text under "item<number>".
        // With three items filled, itemNo=3 looks up "item3" and passes, while itemNo=4 finds no
        // text and is refused.
        bool known = false;
        for (int ch = 0; ch < 3 && !known; ++ch) {
            const QJsonObject poll = m_live.poll(ch, call.utc).data;
            known = poll.value(QStringLiteral("eventID")).toInt() == pollID && !poll.value(itemKey).toString().isEmpty();
        }
        // Polls from the programme's poll list can be voted on as well; they name their id
        // "poll_ID" where the live ones use "eventID".
        for (const QJsonValue &value : fileList(QStringLiteral("appData/50/06/GetInfo_FromDJ_Poll_List.asp.json"), QStringLiteral("Prog_Poll"))) {
            const QJsonObject poll = value.toObject();
            known = known || (poll.value(QStringLiteral("poll_ID")).toInt() == pollID && !poll.value(itemKey).toString().isEmpty());
        }
        if (userNo == 0 || pollID == 0 || !known)
            return result(QStringLiteral("Result"), kErr);
        QHash<int, int> &choices = member(userNo).pollChoices;
        // Gives 0 when the member has not voted on this poll, which is also what an absent
        // "prevChoiceNo" counts as, so a first vote passes the comparison below.
        const int previous = choices.value(pollID);
        // Tested before "prevChoiceNo", so repeating the held choice is a duplicate whatever
        // previous vote the request names.
        if (previous == item)
            return result(QStringLiteral("Result"), kDup);
        if (call.number("prevChoiceNo").value_or(0) != previous)
            return result(QStringLiteral("Result"), kErr);
        // Moving a vote takes the old one back before adding the new one, which keeps the total
        // unchanged. With 2 held, itemNo=3 and prevChoiceNo=2 give item 2 one vote less and item 3
        // one more, and 3 is then stored as the held choice.
        if (previous != 0)
            m_live.addVote(pollID, previous, -1);
        m_live.addVote(pollID, item, 1);
        choices.insert(pollID, item);
        return result(QStringLiteral("Result"), kSuc);
    });

    // Song likes: a like record per member and playing (SongProgPK), switched off and on.
    route(kAppData, QStringLiteral("/50/02/SetInfo_Song_Feel.asp"), [this](const Call &call) {
        const auto answer = [](const QString &text) {
            return QJsonObject{{QStringLiteral("Result"), QJsonObject{{QStringLiteral("RetVal"), text}}}};
        };
        const int userNo = call.userNo();
        const qint64 key = call.text("songProgPK").toLongLong();
        if (userNo == 0)
            return answer(kErr);
        QList<Like> &likes = member(userNo).songLikes;
        // Compares the key alone, so a like that was switched off still counts as a duplicate
        // here; ModifyInfo_Song_Like.asp is what switches it on again. As this comes before the
        // song lookup, a held like is found without asking the live data.
        if (std::any_of(likes.cbegin(), likes.cend(), [key](const Like &like) { return like.key == key; }))
            return answer(kDup);
        const std::optional<QJsonObject> song = m_live.songByKey(key, call.utc);
        if (!song)
            return answer(kErr);
        likes.prepend(Like{key, *song, true});
        return answer(kSuc);
    });
    route(kAppData, QStringLiteral("/50/02/ModifyInfo_Song_Like.asp"), [this](const Call &call) {
        const qint64 key = call.text("SongProgPK").toLongLong();
        const int userNo = call.userNo();
        if (userNo > 0) {
            QList<Like> &likes = member(userNo).songLikes;
            for (qsizetype i = 0; i < likes.size(); ++i) {
                if (likes.at(i).key != key)
                    continue;
                // The like is taken out, flipped and put at the front, so the list is ordered by
                // the latest change. Returning at once matters, because the index no longer fits
                // the changed list.
                Like like = likes.takeAt(i);
                like.on = !like.on;
                likes.prepend(like);
                return result(QStringLiteral("RetVal"), kSuc);
            }
        }
        return result(QStringLiteral("RetVal"), kErr);
    });
    route(kAppData, QStringLiteral("/50/02/GetInfo_MySong_List.asp"), [this](const Call &call) {
        QJsonArray list;
        const int limit = call.number("ReqCnt").value_or(50);
        if (const Member *m = findMember(call.userNo())) {
            for (const Like &like : m->songLikes) {
                // Likes switched off are skipped without using up the limit. With ReqCnt=2 and
                // likes on, off, on, on, the first and third are replied; a limit of 0 or less
                // gives an empty list.
                if (!like.on || list.size() >= limit)
                    continue;
                QJsonObject song = like.song;
                song.insert(QStringLiteral("myLike"), 1);
                list.append(song);
            }
        }
        return QJsonObject{{QStringLiteral("MySongList"), list}};
    });

    // Subscriptions of programmes and of podcast programmes.
    const auto subscribe = [this](const Call &call, QList<int> Member::*list, int id, bool known) {
        const int userNo = call.userNo();
        const int on = call.number("subscribe").value_or(-1);
        if (userNo == 0 || !known || (on != 0 && on != 1))
            return result(QStringLiteral("result"), kErr);
        QList<int> &ids = member(userNo).*list;
        if (on == 1) {
            if (ids.contains(id))
                return result(QStringLiteral("result"), kDup);
            ids.prepend(id);
            return result(QStringLiteral("result"), kSuc);
        }
        return result(QStringLiteral("result"), ids.removeAll(id) > 0 ? kSuc : kErr);
    };
    route(kAppData, QStringLiteral("/50/05/SetInfo_Subscribe_Prog.asp"), [this, subscribe](const Call &call) {
        const int pid = call.number("pid").value_or(0);
        return subscribe(call, &Member::programmes, pid, programme(pid).has_value());
    });
    route(kAppData, QStringLiteral("/50/05/SetInfo_Subscribe_Podcast.asp"), [this, subscribe](const Call &call) {
        const int progID = call.number("progID").value_or(0);
        return subscribe(call, &Member::podcasts, progID, podcastProgramme(progID).has_value());
    });
    route(kAppData, QStringLiteral("/50/05/GetInfo_Subscribe_Prog.asp"), [this](const Call &call) {
        QJsonArray list;
        if (const Member *m = findMember(call.userNo())) {
            for (int pid : m->programmes) {
                // The member's record holds only the id, so the details are looked up at each
                // request. A programme that is not in the schedules keeps its row, with channel 0
                // and empty texts.
                const QJsonObject p = programme(pid).value_or(QJsonObject());
                list.append(QJsonObject{{QStringLiteral("ch"), p.value(QStringLiteral("CH")).toInt()},
                                        {QStringLiteral("pid"), pid},
                                        {QStringLiteral("progName"), p.value(QStringLiteral("PName")).toString()},
                                        {QStringLiteral("dispTime"), p.value(QStringLiteral("DispTime")).toString()},
                                        {QStringLiteral("thumb"), p.value(QStringLiteral("Img_Thumb")).toString()}});
            }
        }
        return QJsonObject{{QStringLiteral("Subscribe_Prog"), list}};
    });
    route(kAppData, QStringLiteral("/50/05/GetInfo_Subscribe_Podcast.asp"), [this](const Call &call) {
        QJsonArray list;
        if (const Member *m = findMember(call.userNo())) {
            for (int progID : m->podcasts)
                list.append(podcastProgramme(progID).value_or(QJsonObject()));
        }
        return QJsonObject{{QStringLiteral("Subscribe_Podcast"), list}};
    });

    // Hidden users.
    route(kAppData, QStringLiteral("/50/08/SetInfo_HideUser.asp"), [this](const Call &call) {
        const int userNo = call.userNo();
        const int hide = call.number("hideUserNo").value_or(0);
        // Members cannot hide themselves, and a missing or non-numeric "hideUserNo" becomes 0 and
        // is refused here.
        if (userNo == 0 || hide <= 0 || hide == userNo)
            return result(QStringLiteral("Result"), kErr);
        QList<QJsonObject> &hidden = member(userNo).hidden;
        for (const QJsonObject &user : hidden) {
            if (user.value(QStringLiteral("hideUserNo")).toInt() == hide)
                return result(QStringLiteral("Result"), kDup);
        }
        // The field names are those of the data file and of the removal route, which finds the
        // record by "hideUserNo".
        hidden.prepend(QJsonObject{{QStringLiteral("hideUserNo"), hide},
                                   {QStringLiteral("hideProtoVer"), call.number("hideProtoVer").value_or(2)},
                                   {QStringLiteral("hideDispName"), call.text("hideDispName")}});
        return result(QStringLiteral("Result"), kSuc);
    });
    routeRecords(kAppData, QStringLiteral("/50/08/GetInfo_HideUser.asp"), QStringLiteral("HideUser"), &Member::hidden);
    routeRecordRemoval(kAppData, QStringLiteral("/50/08/DelInfo_HideUser.asp"), "hideUserNo", &Member::hidden);

    // One-to-one questions; the server adds the device's data under the question.
    route(kMemberService, QStringLiteral("/mobile/cs/SetInfo_CS.asp"), [this](const Call &call) {
        const int userNo = call.userNo();
        const QString title = call.text("title");
        const QString question = call.text("question");
        if (userNo == 0 || title.trimmed().isEmpty() || question.trimmed().isEmpty())
            return result(QStringLiteral("Result"), kErr);
        // All four values go into one arg() call, which fills the placeholders in a single pass;
        // chained calls would also replace a "%2" that happened to stand in a device name. The
        // question itself is joined on afterwards and never serves as a pattern.
        const QString userInfo = QStringLiteral("\n\n##########UserInfo##########\ndeviceType: %1\nappVer: %2\nosVer: %3\ndevName: %4")
                                     .arg(call.text("devType"), call.text("appVer"), call.text("osVer"), call.text("devName"));
        // The new question gets an id of its own, by which Del_CS.asp can remove it, and starts
        // with status 0 and an empty answer. Both dates are the Korea day of the request.
        member(userNo).questions.prepend(QJsonObject{
            {QStringLiteral("itemID"), nextId()},
            {QStringLiteral("askType"), call.number("askType").value_or(0)},
            {QStringLiteral("csStatus"), 0},
            {QStringLiteral("modDate"), call.koreaDate()},
            {QStringLiteral("regDate"), call.koreaDate()},
            {QStringLiteral("title"), title},
            {QStringLiteral("question"), question + userInfo},
            {QStringLiteral("answer"), QString()},
        });
        return result(QStringLiteral("Result"), kSuc);
    });
    routeRecords(kMemberService, QStringLiteral("/mobile/cs/GetInfo_CS.asp"), QStringLiteral("My_CS_List"), &Member::questions);
    routeRecordRemoval(kMemberService, QStringLiteral("/mobile/cs/Del_CS.asp"), "itemID", &Member::questions);
}

// One check-in per member, programme and Korea day; the ranks put the members who checked
// in among the other listeners of the data file.
void StandinState::installAttendanceRoutes()
{
    // Gives null for a missing member, for a programme without a record and for a record with a
    // count of 0, so callers need a single test. The pointer leads into the member's list and is
    // good only until that list changes.
    const auto attendanceOf = [](const Member *m, int pid) -> const Attendance * {
        if (!m)
            return nullptr;
        for (const Attendance &a : m->attendance) {
            if (a.pid == pid && a.count > 0)
                return &a;
        }
        return nullptr;
    };
    // Every member who checked in on the programme, with the other listeners, most first.
    const auto ranks = [this, attendanceOf](int pid) {
        QList<QJsonObject> rows;
        // The listeners of the data file are the same for each programme; only the members' rows
        // added below depend on pid.
        for (const QJsonValue &value : m_attendanceRanks)
            rows.append(value.toObject());
        for (auto it = m_members.constBegin(); it != m_members.constEnd(); ++it) {
            const Attendance *a = attendanceOf(&it.value(), pid);
            if (!a)
                continue;
            rows.append(QJsonObject{{QStringLiteral("userNo"), it.key()},
                                    {QStringLiteral("protoVer"), 2},
                                    {QStringLiteral("dispName"), a->dispName},
                                    {QStringLiteral("userID"), a->userID},
                                    {QStringLiteral("gender"), a->gender},
                                    {QStringLiteral("area"), a->area},
                                    {QStringLiteral("attendCnt"), a->count}});
        }
        // The stable sort keeps rows with equal counts in the order they were added, so listeners
        // of the data file stay ahead of members with the same count.
        std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value(QStringLiteral("attendCnt")).toInt() > b.value(QStringLiteral("attendCnt")).toInt();
        });
        QJsonArray list;
        for (QJsonObject row : rows) {
            if (list.size() == 100)
                break;
            // Ranks are plain positions, so ties get different numbers: file rows of 30 and 20 and
            // a member with 20 become ranks 1, 2 and 3. The row is a copy, which leaves the stored
            // ranks without a number.
            row.insert(QStringLiteral("rankNo"), list.size() + 1);
            list.append(row);
        }
        return list;
    };

    route(kAppData, QStringLiteral("/50/05/SetInfo_Attend.asp"), [this](const Call &call) {
        const int userNo = call.userNo();
        const int pid = call.number("pid").value_or(0);
        if (userNo == 0 || !programme(pid))
            return result(QStringLiteral("result"), kErr);
        QList<Attendance> &list = member(userNo).attendance;
        auto it = std::find_if(list.begin(), list.end(), [pid](const Attendance &a) { return a.pid == pid; });
        // A first check-in starts from a record with count 0 and an empty date. That date cannot
        // equal today's, so the code below always goes on to raise the count to 1.
        if (it == list.end())
            it = list.insert(list.end(), Attendance{pid, 0, {}, {}, {}, {}, {}});
        // A seeded record with 12 check-ins and no date becomes 13 on the first request; a second
        // one on the same Korea day stops here and changes nothing.
        if (it->lastDate == call.koreaDate())
            return result(QStringLiteral("result"), kDup);
        ++it->count;
        it->lastDate = call.koreaDate();
        // The personal details are overwritten at each counted check-in, so the ranks show what
        // the member last sent. For the demo member this also fills in the area, which is empty
        // after seeding.
        it->gender = genderText(call.number("gender").value_or(0));
        it->area = call.text("resiName");
        it->userID = userIdOf(userNo, call);
        it->dispName = dispNameOf(userNo, call);
        return result(QStringLiteral("result"), kSuc);
    });
    route(kAppData, QStringLiteral("/50/05/GetInfo_Attend_My_Cnt.asp"), [this, attendanceOf, ranks](const Call &call) {
        const int userNo = call.userNo();
        const int pid = call.number("pid").value_or(0);
        const Attendance *a = programme(pid) ? attendanceOf(findMember(userNo), pid) : nullptr;
        int above = 0;
        if (a) {
            // Counts only rows with strictly more check-ins. In the example of 30, 20 and the
            // member's 20 this gives 1, although the member's row has rank 3. The member's own row
            // is in the list too but never counts.
            for (const QJsonValue &row : ranks(pid))
                above += row.toObject().value(QStringLiteral("attendCnt")).toInt() > a->count ? 1 : 0;
        }
        // A member without check-ins, or an unknown programme, is still a success; "myInfoExist" 0
        // tells the application that the remaining fields are only zeros and empty texts.
        return QJsonObject{
            {QStringLiteral("result"), kSuc},
            {QStringLiteral("myInfoExist"), a ? 1 : 0},
            {QStringLiteral("myAboveCnt"), above},
            {QStringLiteral("myAttendCnt"), a ? a->count : 0},
            {QStringLiteral("myDispName"), a ? a->dispName : QString()},
            {QStringLiteral("myUserID"), a ? a->userID : QString()},
            {QStringLiteral("myGender"), a ? a->gender : QString()},
            {QStringLiteral("myArea"), a ? a->area : QString()},
        };
    });
    route(kAppData, QStringLiteral("/50/05/GetInfo_Attend_Top100.asp"), [this, ranks](const Call &call) {
        const int pid = call.number("pid").value_or(0);
        // The programme is checked first because ranks() would return the data file's listeners
        // for any pid, even one that does not exist.
        return QJsonObject{{QStringLiteral("Prog_Attend_Top100"), programme(pid) ? ranks(pid) : QJsonArray()}};
    });
    route(kAppData, QStringLiteral("/50/05/GetInfo_Attend_Prog_All.asp"), [this](const Call &call) {
        QJsonArray list;
        if (const Member *m = findMember(call.userNo())) {
            for (const Attendance &a : m->attendance) {
                if (a.count == 0)
                    continue;
                const QJsonObject p = programme(a.pid).value_or(QJsonObject());
                // The pid is written as a string, the same form that seed() reads from this page's
                // file.
                list.append(QJsonObject{{QStringLiteral("pid"), QString::number(a.pid)},
                                        {QStringLiteral("attendCnt"), a.count},
                                        {QStringLiteral("progName"), p.value(QStringLiteral("PName")).toString()},
                                        {QStringLiteral("dispTime"), p.value(QStringLiteral("DispTime")).toString()},
                                        {QStringLiteral("thumb"), p.value(QStringLiteral("Img_Thumb")).toString()}});
            }
        }
        return QJsonObject{{QStringLiteral("Prog_Attend"), list}};
    });
}
