// The boards, replies, song lists and podcasts of the stand-in's memory.
#include "tools/standin/standin_boards.h"

#include "tools/standin/standin_common.h"
#include "tools/standin/standin_state.h"

#include <algorithm>

namespace {

using standin::kAppData;
using standin::kDup;
using standin::kErr;
using standin::kSuc;

constexpr int kBoardPageSize = 10;
constexpr int kEventReplyPageSize = 10;
constexpr int kPodcastPageSize = 10;

QJsonObject result(const QString &text)
{
    return QJsonObject{{QStringLiteral("Result"), text}};
}

// One page (from 1) of a list; empty before the first page and past the last.
QJsonArray pageOf(const QJsonArray &all, int page, int size)
{
    QJsonArray out;
    for (qsizetype i = qsizetype(page - 1) * size; page >= 1 && i < all.size() && out.size() < size; ++i)
        out.append(all.at(i));
    return out;
}

// Newest first: by the date text, then by the number given when written.
template<typename T>
void sortNewestFirst(QList<T> &list, QString T::*date, int T::*id)
{
    std::stable_sort(list.begin(), list.end(), [date, id](const T &a, const T &b) {
        return a.*date != b.*date ? a.*date > b.*date : a.*id > b.*id;
    });
}

// The entries a member wrote, newest first.
template<typename T>
QList<T> ownNewestFirst(const QList<T> &all, int userNo, QString T::*date, int T::*id)
{
    QList<T> own;
    for (const T &entry : all) {
        if (userNo > 0 && entry.userNo == userNo)
            own.append(entry);
    }
    sortNewestFirst(own, date, id);
    return own;
}

struct ReplyRoutes
{
    StandinState::ReplyKind kind;
    int replyType; // as the my-page list tells it
    const char *listPath;
    const char *listKey;
    const char *listParent;
    const char *writePath;
    const char *deletePath;
    const char *parent; // of writes and deletes
};

const ReplyRoutes kReplyRoutes[] = {
    {StandinState::ReplyKind::toDJ, 4, "/50/07/GetInfo_ToDJ_Reply.asp", "ToDJ_Reply", "textID", "/50/07/Write_ToDJ_Reply.asp",
     "/50/07/Del_ToDJ_Reply.asp", "textID"},
    {StandinState::ReplyKind::photo, 1, "/50/06/GetInfo_FromDJ_Photo_Reply.asp", "Photo_Reply", "photoID",
     "/50/06/Write_FromDJ_Photo_Reply.asp", "/50/06/Del_FromDJ_Photo_Reply.asp", "photoID"},
    {StandinState::ReplyKind::podcastProgramme, 5, "/50/03/GetInfo_Podcast_Prog_Reply.asp", "Podcast_Prog_Reply", "ProgID",
     "/50/03/Write_Podcast_Prog_Reply.asp", "/50/03/Del_Podcast_Prog_Reply.asp", "progID"},
    {StandinState::ReplyKind::podcastEpisode, 6, "/50/03/GetInfo_Podcast_Item_Reply.asp", "Podcast_Item_Reply", "itemID",
     "/50/03/Write_Podcast_Item_Reply.asp", "/50/03/Del_Podcast_Item_Reply.asp", "itemID"},
    {StandinState::ReplyKind::event, 7, "/50/09/GetInfo_VAVEvent_Reply.asp", "Event_Reply", "eventID",
     "/50/09/Write_VAVEvent_Reply.asp", "/50/09/Del_VAVEvent_Reply.asp", "eventID"},
};

const ReplyRoutes &routesOf(StandinState::ReplyKind kind)
{
    for (const ReplyRoutes &routes : kReplyRoutes) {
        if (routes.kind == kind)
            return routes;
    }
    return kReplyRoutes[0];
}

} // namespace

int StandinState::replyCount(ReplyKind kind, int parentID) const
{
    return static_cast<int>(std::count_if(m_replies.cbegin(), m_replies.cend(), [kind, parentID](const Reply &reply) {
        return reply.kind == kind && reply.parentID == parentID;
    }));
}

bool StandinState::parentExists(ReplyKind kind, int parentID) const
{
    const auto inFile = [this, parentID](const char *path, const char *key, const char *idKey) {
        const QJsonArray list = fileList(QLatin1String(path), QLatin1String(key));
        return std::any_of(list.cbegin(), list.cend(), [parentID, idKey](const QJsonValue &item) {
            return item.toObject().value(QLatin1String(idKey)).toInt() == parentID;
        });
    };
    switch (kind) {
    case ReplyKind::toDJ:
        return std::any_of(m_texts.cbegin(), m_texts.cend(), [parentID](const Text &text) { return text.textID == parentID; });
    case ReplyKind::photo: return inFile("appData/50/06/GetInfo_FromDJ_Photo_List.asp.json", "Prog_Photo", "photoID");
    case ReplyKind::podcastProgramme: return podcastProgramme(parentID).has_value();
    case ReplyKind::podcastEpisode: return episode(parentID).has_value();
    case ReplyKind::event: return inFile("appData/50/09/GetInfo_VAVEvent.asp.json", "VAV_Event", "eventID");
    }
    return false;
}

QJsonObject StandinState::textJson(const Text &text) const
{
    return QJsonObject{
        {QStringLiteral("textID"), text.textID},
        {QStringLiteral("textType"), text.textType},
        {QStringLiteral("title"), text.title},
        {QStringLiteral("content"), text.content},
        {QStringLiteral("reqSong"), text.reqSong},
        {QStringLiteral("modDate"), text.modDate},
        {QStringLiteral("userNo"), text.userNo},
        {QStringLiteral("userID"), text.userID},
        {QStringLiteral("dispName"), text.dispName},
        {QStringLiteral("cntReply"), replyCount(ReplyKind::toDJ, text.textID)},
        {QStringLiteral("blocked"), text.blocked},
    };
}

QJsonObject StandinState::replyJson(const Reply &reply) const
{
    QJsonObject json{
        {QStringLiteral("modDate"), reply.modDate},
        {QStringLiteral("replyID"), reply.replyID},
        {QStringLiteral("userNo"), reply.userNo},
        {QStringLiteral("userID"), reply.userID},
        {QStringLiteral("dispName"), reply.dispName},
        {QStringLiteral("content"), reply.content},
    };
    if (reply.kind == ReplyKind::event)
        return json;
    json.insert(QStringLiteral("blocked"), reply.blocked);
    json.insert(QStringLiteral("replyType"), routesOf(reply.kind).replyType);
    json.insert(QStringLiteral("station"), reply.station);
    json.insert(QStringLiteral("ch"), reply.ch);
    json.insert(QStringLiteral("progID"), reply.progID);
    json.insert(QStringLiteral("progName"), reply.progName);
    json.insert(QStringLiteral("regDate"), reply.modDate);
    return json;
}

// The to-DJ boards, the from-DJ lists and the songs of a programme.
void StandinState::installBoardRoutes()
{
    route(kAppData, QStringLiteral("/50/07/GetInfo_ToDJ_List_Page_ByTextType.asp"), [this](const Call &call) {
        const int pid = call.number("pid").value_or(0);
        const bool songsOnly = call.number("reqSongOnly").value_or(0) == 1;
        QList<Text> board;
        if (programme(pid)) {
            for (const Text &text : m_texts) {
                if ((text.pid == 0 || text.pid == pid) && (!songsOnly || text.textType == 1))
                    board.append(text);
            }
        }
        sortNewestFirst(board, &Text::modDate, &Text::textID);
        QJsonArray all;
        for (const Text &text : board)
            all.append(textJson(text));
        return QJsonObject{{QStringLiteral("ToDJ_Text"), pageOf(all, call.number("page").value_or(0), kBoardPageSize)}};
    });
    // Writes a text, or with "textID" replaces the member's own.
    route(kAppData, QStringLiteral("/50/07/Write_ToDJ_Item.asp"), [this](const Call &call) {
        const int userNo = call.userNo();
        const int pid = call.number("pid").value_or(0);
        const int textType = call.number("textType").value_or(-1);
        Text text;
        text.textType = textType;
        text.title = call.text("title");
        text.content = call.text("comment");
        text.reqSong = call.text("reqSong");
        text.modDate = call.koreaDateTime();
        if (userNo == 0 || !programme(pid) || textType < 0 || textType > 3 || (text.title.trimmed().isEmpty() && text.content.trimmed().isEmpty()))
            return result(kErr);
        if (const std::optional<int> textID = call.number("textID")) {
            for (Text &own : m_texts) {
                if (own.textID != *textID || own.userNo != userNo)
                    continue;
                own.textType = text.textType;
                own.title = text.title;
                own.content = text.content;
                own.reqSong = text.reqSong;
                own.modDate = text.modDate;
                return result(kSuc);
            }
            return result(kErr);
        }
        text.textID = nextId();
        text.pid = pid;
        text.station = call.number("station").value_or(0);
        text.ch = call.number("ch").value_or(0);
        text.userNo = userNo;
        text.userID = userIdOf(userNo, call);
        text.dispName = dispNameOf(userNo, call);
        m_texts.prepend(text);
        return result(kSuc);
    });
    route(kAppData, QStringLiteral("/50/07/Del_ToDJ_Item.asp"), [this](const Call &call) {
        const int userNo = call.userNo();
        const int textID = call.number("textID").value_or(0);
        const qsizetype removed = userNo == 0 ? 0 : m_texts.removeIf([userNo, textID](const Text &text) {
            return text.textID == textID && text.userNo == userNo;
        });
        if (removed == 0)
            return result(kErr);
        m_replies.removeIf([textID](const Reply &reply) { return reply.kind == ReplyKind::toDJ && reply.parentID == textID; });
        return result(kSuc);
    });
    route(kAppData, QStringLiteral("/50/08/GetInfo_MyText.asp"), [this](const Call &call) {
        QJsonArray list;
        for (const Text &text : ownNewestFirst(m_texts, call.userNo(), &Text::modDate, &Text::textID)) {
            list.append(QJsonObject{
                {QStringLiteral("textID"), text.textID},
                {QStringLiteral("textType"), text.textType},
                {QStringLiteral("station"), text.station},
                {QStringLiteral("ch"), text.ch},
                {QStringLiteral("progID"), text.pid},
                {QStringLiteral("progName"), programme(text.pid).value_or(QJsonObject()).value(QStringLiteral("PName")).toString()},
                {QStringLiteral("regDate"), text.modDate},
                {QStringLiteral("title"), text.title},
                {QStringLiteral("content"), text.content},
                {QStringLiteral("reqSong"), text.reqSong},
                {QStringLiteral("cntReply"), replyCount(ReplyKind::toDJ, text.textID)},
                {QStringLiteral("userID"), text.userID},
                {QStringLiteral("dispName"), text.dispName},
                {QStringLiteral("blocked"), text.blocked},
            });
        }
        return QJsonObject{{QStringLiteral("My_Text"), list}};
    });

    // Every programme has the demo notices, polls and photos (one programme only the
    // notices); the polls carry the programme's channel and id and the listeners' votes.
    const std::pair<const char *, const char *> fromDJ[] = {
        {"/50/06/GetInfo_FromDJ_Notice_List.asp", "Prog_Notice"},
        {"/50/06/GetInfo_FromDJ_Poll_List.asp", "Prog_Poll"},
        {"/50/06/GetInfo_FromDJ_Photo_List.asp", "Prog_Photo"},
    };
    for (const auto &[path, key] : fromDJ) {
        route(kAppData, QString::fromLatin1(path), [this, path = QString::fromLatin1(path), key = QString::fromLatin1(key)](const Call &call) {
            const int pid = call.number("pid").value_or(0);
            const std::optional<QJsonObject> p = programme(pid);
            QJsonArray list;
            if (p && (pid != standin_boards::kNoticesOnlyProgramme || key == QLatin1String("Prog_Notice"))) {
                for (const QJsonValue &value : fileList(QStringLiteral("appData") + path + QStringLiteral(".json"), key)) {
                    QJsonObject item = value.toObject();
                    if (item.contains(QStringLiteral("poll_ID"))) {
                        item.insert(QStringLiteral("CH"), p->value(QStringLiteral("CH")));
                        item.insert(QStringLiteral("PID"), p->value(QStringLiteral("PID")));
                        const int pollID = item.value(QStringLiteral("poll_ID")).toInt();
                        for (int n = 1; n <= 3; ++n) {
                            const QString count = QStringLiteral("Cnt_%1").arg(n);
                            item.insert(count, item.value(count).toInt() + m_live.votes(pollID, n));
                        }
                    }
                    list.append(item);
                }
            }
            return QJsonObject{{key, list}};
        });
    }

    // The songs that were on air in the programme's slot on the date, up to now.
    route(kAppData, QStringLiteral("/50/02/GetInfo_Song_List.asp"), [this](const Call &call) {
        const int pid = call.number("pid").value_or(0);
        const QString fetchDate = call.text("fetchDate");
        const QDate date = QDate::fromString(fetchDate, QStringLiteral("yyyy-MM-dd"));
        const std::optional<QJsonObject> p = programme(pid);
        QJsonArray songs;
        if (p && date.isValid() && p->value(QStringLiteral("Music")).toInt() != 0)
            songs = m_live.songsOfProgramme(p->value(QStringLiteral("CH")).toInt(), *p, date, call.utc);
        const Member *m = findMember(call.userNo());
        for (qsizetype i = 0; i < songs.size(); ++i) {
            QJsonObject song = songs.at(i).toObject();
            const qint64 key = song.value(QStringLiteral("SongProgPK")).toInteger();
            const bool liked = m && std::any_of(m->songLikes.cbegin(), m->songLikes.cend(), [key](const Like &like) {
                                   return like.on && like.key == key;
                               });
            song.insert(QStringLiteral("myLike"), liked ? 1 : 0);
            songs.replace(i, song);
        }
        return QJsonObject{
            {QStringLiteral("Result"),
             QJsonObject{{QStringLiteral("Result"), kSuc}, {QStringLiteral("fetchDate"), fetchDate}, {QStringLiteral("pid"), pid}}},
            {QStringLiteral("SongList"), songs},
        };
    });
}

// Replies of the five kinds: listed by their parent, written and deleted by their member.
void StandinState::installReplyRoutes()
{
    for (const ReplyRoutes &routes : kReplyRoutes) {
        route(kAppData, QString::fromLatin1(routes.listPath), [this, routes](const Call &call) {
            const int parentID = call.number(routes.listParent).value_or(0);
            QList<Reply> found;
            for (const Reply &reply : m_replies) {
                if (reply.kind == routes.kind && reply.parentID == parentID)
                    found.append(reply);
            }
            sortNewestFirst(found, &Reply::modDate, &Reply::replyID);
            QJsonArray all;
            for (const Reply &reply : found)
                all.append(replyJson(reply));
            if (routes.kind == ReplyKind::event)
                all = pageOf(all, call.number("page").value_or(0), kEventReplyPageSize);
            else if (routes.kind == ReplyKind::podcastProgramme || routes.kind == ReplyKind::podcastEpisode)
                all = pageOf(all, 1, call.number("reqSize").value_or(40));
            return QJsonObject{{QString::fromLatin1(routes.listKey), all}};
        });
        route(kAppData, QString::fromLatin1(routes.writePath), [this, routes](const Call &call) {
            Reply reply;
            reply.kind = routes.kind;
            reply.parentID = call.number(routes.parent).value_or(0);
            reply.userNo = call.userNo();
            reply.content = call.text("comment");
            if (reply.userNo == 0 || reply.content.trimmed().isEmpty() || !parentExists(routes.kind, reply.parentID))
                return result(kErr);
            reply.replyID = nextId();
            reply.userID = userIdOf(reply.userNo, call);
            reply.dispName = dispNameOf(reply.userNo, call);
            reply.modDate = call.koreaDateTime();
            switch (routes.kind) {
            case ReplyKind::toDJ:
            case ReplyKind::photo:
                reply.station = call.number("station").value_or(0);
                reply.ch = call.number("ch").value_or(0);
                reply.progID = call.number("pid").value_or(0);
                reply.progName = programme(reply.progID).value_or(QJsonObject()).value(QStringLiteral("PName")).toString(call.text("parentName"));
                break;
            case ReplyKind::podcastProgramme:
            case ReplyKind::podcastEpisode:
                reply.progID = routes.kind == ReplyKind::podcastProgramme ? reply.parentID : episode(reply.parentID)->second;
                reply.progName = podcastProgramme(reply.progID).value_or(QJsonObject()).value(QStringLiteral("progName")).toString();
                break;
            case ReplyKind::event:
                break;
            }
            m_replies.prepend(reply);
            return result(kSuc);
        });
        route(kAppData, QString::fromLatin1(routes.deletePath), [this, routes](const Call &call) {
            const int userNo = call.userNo();
            const int parentID = call.number(routes.parent).value_or(0);
            const int replyID = call.number("replyID").value_or(0);
            const qsizetype removed = userNo == 0 ? 0 : m_replies.removeIf([&](const Reply &reply) {
                return reply.kind == routes.kind && reply.parentID == parentID && reply.replyID == replyID && reply.userNo == userNo;
            });
            return result(removed > 0 ? kSuc : kErr);
        });
    }
    route(kAppData, QStringLiteral("/50/08/GetInfo_MyReply.asp"), [this](const Call &call) {
        QJsonArray list;
        for (const Reply &reply : ownNewestFirst(m_replies, call.userNo(), &Reply::modDate, &Reply::replyID)) {
            list.append(QJsonObject{
                {QStringLiteral("parentID"), reply.parentID},
                {QStringLiteral("replyID"), reply.replyID},
                {QStringLiteral("replyType"), routesOf(reply.kind).replyType},
                {QStringLiteral("station"), reply.station},
                {QStringLiteral("ch"), reply.ch},
                {QStringLiteral("progID"), reply.progID},
                {QStringLiteral("progName"), reply.progName},
                {QStringLiteral("regDate"), reply.modDate},
                {QStringLiteral("content"), reply.content},
                {QStringLiteral("reqSong"), QString()},
                {QStringLiteral("userID"), reply.userID},
                {QStringLiteral("dispName"), reply.dispName},
                {QStringLiteral("blocked"), reply.blocked},
            });
        }
        return QJsonObject{{QStringLiteral("My_Reply"), list}};
    });
}

// An episode as one member sees it: its like mark and its replies.
QJsonObject StandinState::episodeFor(const QJsonObject &episode, int userNo) const
{
    const qint64 itemID = episode.value(QStringLiteral("itemID")).toInteger();
    const Member *m = findMember(userNo);
    const bool liked = m && std::any_of(m->episodeLikes.cbegin(), m->episodeLikes.cend(), [itemID](const Like &like) {
                           return like.on && like.key == itemID;
                       });
    QJsonObject out = episode;
    out.insert(QStringLiteral("myLike"), liked ? 1 : 0);
    out.insert(QStringLiteral("cntReply"), replyCount(ReplyKind::podcastEpisode, static_cast<int>(itemID)));
    return out;
}

// The podcast catalogue: programmes by category, episode pages, single episodes and likes.
void StandinState::installPodcastRoutes()
{
    const std::pair<const char *, qsizetype> programmeLists[] = {
        {"/50/03/GetInfo_Podcast_Program.asp", -1},
        {"/50/03/GetInfo_Podcast_Program_Top5.asp", 5},
    };
    for (const auto &[path, limit] : programmeLists) {
        route(kAppData, QString::fromLatin1(path), [this, path = QString::fromLatin1(path), limit = limit](const Call &call) {
            const std::optional<int> category = call.number("category");
            QJsonArray list;
            const QString file = QStringLiteral("appData") + path + QStringLiteral(".json");
            for (const QJsonValue &value : fileList(file, QStringLiteral("Podcast_Program"))) {
                if ((!category || value.toObject().value(QStringLiteral("category")).toInt() == *category) && (limit < 0 || list.size() < limit))
                    list.append(value);
            }
            return QJsonObject{{QStringLiteral("Podcast_Program"), list}};
        });
    }
    route(kAppData, QStringLiteral("/50/03/GetInfo_Podcast_List.asp"), [this](const Call &call) {
        const int progID = call.number("progID").value_or(0);
        const std::optional<QJsonObject> programme = podcastProgramme(progID);
        if (!programme)
            return QJsonObject{{QStringLiteral("TotalPage"), 0}, {QStringLiteral("TotalRecord"), 0}, {QStringLiteral("itemList"), QJsonArray()}};
        const QJsonArray all = m_episodes.value(progID);
        QJsonArray items;
        for (const QJsonValue &value : pageOf(all, call.number("bPage").value_or(0), kPodcastPageSize))
            items.append(episodeFor(value.toObject(), call.userNo()));
        return QJsonObject{
            {QStringLiteral("progInfo"), QJsonArray{*programme}},
            {QStringLiteral("itemList"), items},
            {QStringLiteral("TotalPage"), static_cast<int>((all.size() + kPodcastPageSize - 1) / kPodcastPageSize)},
            {QStringLiteral("TotalRecord"), static_cast<int>(all.size())},
        };
    });
    // One episode, flat: its programme's fields and its own side by side.
    route(kAppData, QStringLiteral("/50/03/GetInfo_Podcast_Item.asp"), [this](const Call &call) {
        const auto found = episode(call.number("itemID").value_or(0));
        const std::optional<int> progID = call.number("progID");
        if (!found || (progID && *progID != found->second))
            return QJsonObject();
        QJsonObject item = podcastProgramme(found->second).value_or(QJsonObject());
        const QJsonObject episodeFields = episodeFor(found->first, call.userNo());
        for (auto it = episodeFields.constBegin(); it != episodeFields.constEnd(); ++it)
            item.insert(it.key(), it.value());
        return item;
    });
    route(kAppData, QStringLiteral("/50/03/GetInfo_Podcast_LikeList.asp"), [this](const Call &call) {
        QJsonArray list;
        if (const Member *m = findMember(call.userNo())) {
            for (const Like &like : m->episodeLikes) {
                const auto found = episode(static_cast<int>(like.key));
                if (!like.on || !found)
                    continue;
                list.append(QJsonObject{
                    {QStringLiteral("progInfo"), QJsonArray{podcastProgramme(found->second).value_or(QJsonObject())}},
                    {QStringLiteral("itemList"), QJsonArray{episodeFor(found->first, call.userNo())}},
                });
            }
        }
        return QJsonObject{{QStringLiteral("MyPodcast"), list}};
    });
    // An episode like: the first one makes the member's like record, which later requests
    // switch on (feelType 0) and off (2).
    route(kAppData, QStringLiteral("/50/03/SetInfo_Podcast_Item_Feel.asp"), [this](const Call &call) {
        const int userNo = call.userNo();
        const int itemID = call.number("itemID").value_or(0);
        if (userNo == 0 || !episode(itemID))
            return result(kErr);
        QList<Like> &likes = member(userNo).episodeLikes;
        if (std::any_of(likes.cbegin(), likes.cend(), [itemID](const Like &like) { return like.key == itemID; }))
            return result(kDup);
        likes.prepend(Like{itemID, {}, true});
        return result(kSuc);
    });
    route(kAppData, QStringLiteral("/50/03/ModifyInfo_Podcast_Item_Like.asp"), [this](const Call &call) {
        const int userNo = call.userNo();
        const int itemID = call.number("itemID").value_or(0);
        const int feelType = call.number("feelType").value_or(-1);
        if (userNo == 0 || (feelType != 0 && feelType != 2))
            return result(kErr);
        QList<Like> &likes = member(userNo).episodeLikes;
        for (qsizetype i = 0; i < likes.size(); ++i) {
            if (likes.at(i).key != itemID)
                continue;
            Like like = likes.takeAt(i);
            like.on = feelType == 0;
            likes.prepend(like);
            return result(kSuc);
        }
        return result(kErr);
    });
}
