#pragma once

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <array>
#include <optional>

// The stand-in's live streams, computed from the time so that the HTTP information caches and
// the socket server always tell the same: the on-air song changes every minute, the poll's
// counts move every 20 s, a chat line arrives every 15 s, the programme now follows the day
// schedule, and the visible radio and the new notices change with the day. Each stream's time
// code grows whenever its data changes, also when a listener writes a chat line or votes.
class StandinLiveData
{
public:
    static constexpr qint64 kSongSeconds = 60;
    static constexpr qint64 kPollSeconds = 20;
    static constexpr qint64 kChatSeconds = 15;
    static constexpr int kChatReplyLines = 10;
    // Chat lines are numbered past 2^32, as a server that has run for years numbers them: the
    // scripted lines from kScriptedTalkIDs, the lines that listeners write from
    // kWrittenTalkIDs, above the scripted ones.
    static constexpr qint64 kScriptedTalkIDs = 6000000000;
    static constexpr qint64 kWrittenTalkIDs = 9000000000;

    struct Stream
    {
        qint32 timeCode = 0;
        QJsonObject data; // empty: the stream has no current data
    };

    // dataDir: the stand-in's data folder (appData files and settings/live.json).
    explicit StandinLiveData(const QDir &dataDir);

    QJsonArray daySchedule(int ch) const;

    Stream onAirSong(int ch, const QDateTime &utc) const;
    // The key ("SongProgPK") of the song played on a channel in one minute since the epoch.
    static qint32 songProgPK(int ch, qint64 minute) { return static_cast<qint32>(minute * 10 + ch); }
    // The song a key stands for, when its minute has come.
    std::optional<QJsonObject> songByKey(qint64 songProgPK, const QDateTime &utc) const;
    // The songs played in a programme's slot on a date in Korea, in order, up to now.
    QJsonArray songsOfProgramme(int ch, const QJsonObject &programme, const QDate &koreaDate, const QDateTime &utc) const;
    Stream poll(int ch, const QDateTime &utc) const;
    // The newest lines (newest first) of the channel's chat, for the programme on air.
    Stream chat(int ch, const QDateTime &utc, int lines = kChatReplyLines) const;
    Stream visibleRadio(int ch, const QDateTime &utc) const;
    Stream newNotice(int ch, const QDateTime &utc) const;
    // The programme on air and the one after it, as "ProgramList".
    Stream programNow(int ch, const QDateTime &utc) const;

    // The stream of a socket status code (0xFF song, 0xFE chat, 0xFD visible radio, 0xFC
    // poll, 0xFB new notices, 0xFA programme now). The region changes nothing here.
    std::optional<Stream> byStatusCode(quint8 statusCode, int ch, const QDateTime &utc) const;

    static QDateTime koreaTime(const QDateTime &utc);

    // A listener's chat line: it shows on its channel while its programme is on air. Gives
    // the line's talkID.
    qint64 addChatLine(int ch, int pid, QJsonObject line, const QDateTime &utc);
    // Moves votes to (delta 1) or from (delta -1) an item (1 to 3) of a poll.
    void addVote(int pollID, int item, int delta);
    int votes(int pollID, int item) const;

private:
    struct WrittenLine
    {
        int ch = 0;
        int pid = 0;
        qint64 sentSecs = 0;
        QJsonObject line;
    };

    QJsonObject channelFile(const char *name, int ch) const;
    QJsonObject songAt(int ch, qint64 minute) const;

    QDir m_data;
    QJsonObject m_live;
    QList<WrittenLine> m_writtenLines;
    QHash<int, std::array<int, 3>> m_votes; // poll -> votes added per item
    QHash<int, int> m_voteChanges;          // poll -> votes cast or moved
};
