#pragma once

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <optional>

// The stand-in's live streams, computed from the time so that the HTTP information caches and
// the socket server always tell the same: the on-air song changes every minute, the poll's
// counts move every 20 s, a chat line arrives every 15 s, the programme now follows the day
// schedule, and the visible radio and the new notices change with the day. Each stream's time
// code grows whenever its data changes.
class StandinLiveData
{
public:
    static constexpr qint64 kSongSeconds = 60;
    static constexpr qint64 kPollSeconds = 20;
    static constexpr qint64 kChatSeconds = 15;
    static constexpr int kChatReplyLines = 10;

    struct Stream
    {
        qint32 timeCode = 0;
        QJsonObject data; // empty: the stream has no current data
    };

    // dataDir: the stand-in's data folder (appData files and settings/live.json).
    explicit StandinLiveData(const QDir &dataDir);

    QJsonArray daySchedule(int ch) const;

    Stream onAirSong(int ch, const QDateTime &utc) const;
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

private:
    QJsonObject channelFile(const char *name, int ch) const;

    QDir m_data;
    QJsonObject m_live;
};
