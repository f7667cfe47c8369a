#pragma once

#include "testkit/fake_http_server.h"
#include "tools/standin/standin_live_data.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What listeners write during a run, kept in memory, and the lists that show it: the to-DJ
// boards and their replies (also of photos, podcasts and events), song and episode likes,
// subscriptions, hidden users, attendance, customer-service questions, chat lines and poll
// votes (the last two through the live data, so that the socket server tells them too).
//
// Every member's lists are its own: the demo member starts with the files of its my page
// (appData/50/08 and the other personal lists), anyone else with nothing. Other listeners'
// posts come from "<data>/settings/boards.json", the podcast episodes from
// "<data>/settings/podcastEpisodes.json".
//
// Writes answer "SUC"; "DUP" when they repeat what is there (a like, a subscription, a
// hidden user, today's attendance, the same vote); "ERR" when the request lacks what the
// server needs (a member number, a known programme or item, a text) or removes what is
// not there or not the member's. Lists filter by their parameters: a page past the end and
// an unknown programme answer the list empty.
class StandinState
{
public:
    StandinState(const QDir &data, StandinLiveData &live, const QJsonObject &demoMember);

    // The answer of a path that this memory serves (a JSON object whose placeholders the
    // caller fills in), or nothing for any other path.
    std::optional<QJsonObject> answer(const QString &server, const fakes::RecordedRequest &request, const QDateTime &utc);

    // Request parameters as the handlers read them.
    struct Call
    {
        const fakes::RecordedRequest &request;
        QDateTime utc;

        QString text(const char *key) const;
        // The value as a whole number, or nullopt when absent or not one.
        std::optional<int> number(const char *key) const;
        // A member number: 0 when absent or not positive.
        int userNo() const;
        QString koreaDate() const;     // yyyy-MM-dd
        QString koreaDateTime() const; // yyyy-MM-dd HH:mm:ss
    };

    enum class ReplyKind {
        toDJ,
        photo,
        podcastProgramme,
        podcastEpisode,
        event
    };

private:
    using Handler = std::function<QJsonObject(const Call &)>;

    struct Text
    {
        int textID = 0;
        int textType = 0;
        int pid = 0; // 0: on every programme's board
        int station = 0;
        int ch = 0;
        int userNo = 0;
        int blocked = 0;
        QString title;
        QString content;
        QString reqSong;
        QString modDate;
        QString userID;
        QString dispName;
    };
    struct Reply
    {
        ReplyKind kind = ReplyKind::toDJ;
        int parentID = 0;
        int replyID = 0;
        int userNo = 0;
        int blocked = 0;
        int station = 0;
        int ch = 0;
        int progID = 0;
        QString progName;
        QString userID;
        QString dispName;
        QString content;
        QString modDate;
    };
    struct Like
    {
        qint64 key = 0;   // SongProgPK or itemID
        QJsonObject song; // songs: the song as liked
        bool on = true;
    };
    struct Attendance
    {
        int pid = 0;
        int count = 0;
        QString lastDate; // yyyy-MM-dd in Korea
        QString gender;
        QString area;
        QString userID;
        QString dispName;
    };
    struct Member
    {
        QList<int> programmes; // subscribed, newest first
        QList<int> podcasts;   // subscribed podcast programmes, newest first
        QList<QJsonObject> hidden;
        QList<Like> songLikes;    // newest first
        QList<Like> episodeLikes; // newest first
        QList<Attendance> attendance;
        QList<QJsonObject> questions; // newest first
        QHash<int, int> pollChoices;  // poll -> item
    };

    void seed(const QDir &data);
    void installRoutes();
    void installBoardRoutes();
    void installReplyRoutes();
    void installPodcastRoutes();
    void installPersonalRoutes();
    void installAttendanceRoutes();
    void route(const QString &server, const QString &path, Handler handler);
    void routeRecords(const QString &server, const QString &path, const QString &listKey, QList<QJsonObject> Member::*records);
    void routeRecordRemoval(const QString &server, const QString &path, const char *idKey, QList<QJsonObject> Member::*records);

    std::optional<QJsonObject> programme(int pid) const;
    std::optional<QJsonObject> podcastProgramme(int progID) const;
    // The episode and its programme's id.
    std::optional<std::pair<QJsonObject, int>> episode(int itemID) const;
    QJsonObject episodeFor(const QJsonObject &episode, int userNo) const;
    QJsonArray fileList(const QString &path, const QString &key) const;
    // A list of the demo member's pages: the file's, then the same key's in settings/myPage.json
    // (what the my page shows besides).
    QJsonArray demoList(const QString &path, const QString &key) const;
    Member &member(int userNo) { return m_members[userNo]; }
    const Member *findMember(int userNo) const;
    QString userIdOf(int userNo, const Call &call) const;
    QString dispNameOf(int userNo, const Call &call) const;
    int nextId() { return m_nextId++; }

    QJsonObject textJson(const Text &text) const;
    QJsonObject replyJson(const Reply &reply) const;
    int replyCount(ReplyKind kind, int parentID) const;
    bool parentExists(ReplyKind kind, int parentID) const;

    QDir m_data;
    StandinLiveData &m_live;
    QJsonObject m_demo;
    int m_demoNo = 0;
    QHash<QString, Handler> m_routes; // "<server><path>"
    QList<Text> m_texts;
    QList<Reply> m_replies;
    QHash<int, Member> m_members;
    QList<QJsonObject> m_podcastProgrammes;
    QHash<int, QJsonArray> m_episodes; // podcast programme -> episodes, newest first
    QJsonArray m_attendanceRanks;      // other listeners, on every programme
    int m_nextId = 100000;
};
