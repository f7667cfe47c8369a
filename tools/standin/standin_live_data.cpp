/*
 * Derives what is on air (song, poll, chat, programme) from the moment passed in and the data
 * files, so the same moment gives the same scripted content. The only state that grows is the chat
 * lines and votes that listeners add, which chat() and poll() merge into their results. Each
 * stream pairs its JSON with a number that moves on as time or listeners change the content, and
 * byStatusCode() picks the stream for a code. The settings are read once at construction, the
 * channel files on every call.
 */
#include "tools/standin/standin_live_data.h"

#include "tools/standin/standin_common.h"

#include <QFile>
#include <QJsonDocument>

namespace {

using standin::readObject;

// Expects a time already shifted by koreaTime(), so the number steps at Korea's midnight, which is
// 15:00 UTC.
qint32 daysSinceEpoch(const QDateTime &korea)
{
    return static_cast<qint32>(QDate(1970, 1, 1).daysTo(korea.date()));
}

} // namespace

StandinLiveData::StandinLiveData(const QDir &dataDir)
    : m_data(dataDir)
    , m_live(readObject(dataDir.filePath(QStringLiteral("settings/live.json"))))
{
}

QDateTime StandinLiveData::koreaTime(const QDateTime &utc)
{
    // The fields read Korea's wall clock (UTC + 9 h, no daylight-saving time).
    QDateTime korea = utc.toUTC().addSecs(9 * 3600);
    // The result is still marked as UTC, so only its date and time fields are meaningful;
    // converting it to epoch seconds would come out 9 hours ahead.
    return korea;
}

QJsonObject StandinLiveData::channelFile(const char *name, int ch) const
{
    // For example, poll data of channel 1 comes from appData/50/01/InfoCache_Poll.asp.ch1.json. A
    // missing file gives an empty object, which callers pass on as empty data.
    return readObject(m_data.filePath(QStringLiteral("appData/50/01/%1.asp.ch%2.json").arg(QLatin1String(name)).arg(ch)));
}

QJsonArray StandinLiveData::daySchedule(int ch) const
{
    return channelFile("InfoCache_Program", ch).value(QStringLiteral("ProgramList")).toArray();
}

QJsonObject StandinLiveData::songAt(int ch, qint64 minute) const
{
    // A channel without a song list yields an empty array here, since at() returns an undefined
    // value beyond the end.
    const QJsonArray songs = m_live.value(QStringLiteral("songs")).toArray().at(ch).toArray();
    if (songs.isEmpty())
        return {};
    // The songs repeat in a loop: with 7 songs, slot 100 plays the one at index 2.
    QJsonObject song = songs.at(minute % songs.size()).toObject();
    const QDateTime started = koreaTime(QDateTime::fromSecsSinceEpoch(minute * kSongSeconds, Qt::UTC));
    song.insert(QStringLiteral("StartTime"), started.toString(QStringLiteral("HH:mm")));
    song.insert(QStringLiteral("SongProgPK"), songProgPK(ch, minute));
    return song;
}

StandinLiveData::Stream StandinLiveData::onAirSong(int ch, const QDateTime &utc) const
{
    const qint64 minute = utc.toSecsSinceEpoch() / kSongSeconds;
    const QJsonObject song = songAt(ch, minute);
    if (song.isEmpty())
        return {};
    return {static_cast<qint32>(minute), song};
}

std::optional<QJsonObject> StandinLiveData::songByKey(qint64 songProgPK, const QDateTime &utc) const
{
    const int ch = static_cast<int>(songProgPK % 10);
    const qint64 minute = songProgPK / 10;
    // The key's last digit is the channel and the rest the song's slot: 12342 is channel 2, slot
    // 1234. A song that has not started yet is treated as unknown.
    if (songProgPK < 0 || ch > 2 || minute * kSongSeconds > utc.toSecsSinceEpoch())
        return std::nullopt;
    const QJsonObject song = songAt(ch, minute);
    return song.isEmpty() ? std::nullopt : std::optional<QJsonObject>(song);
}

QJsonArray StandinLiveData::songsOfProgramme(int ch, const QJsonObject &programme, const QDate &koreaDate, const QDateTime &utc) const
{
    // Schedule times are clock digits, not minutes: 1330 becomes 13 * 60 + 30 = 810.
    const auto minutes = [](int hhmm) { return hhmm / 100 * 60 + hhmm % 100; };
    const int end = programme.value(QStringLiteral("End")).toInt();
    // The loop below excludes its end, so 2359 is read as 2400 to include the day's last minute.
    const int last = minutes(end == 2359 ? 2400 : end);
    // Korea's wall clock, written as if it were UTC, is 9 h ahead.
    const qint64 dayStart = QDateTime(koreaDate, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() - 9 * 3600;
    QJsonArray list;
    for (int m = minutes(programme.value(QStringLiteral("Start")).toInt()); m < last; ++m) {
        // Adding minutes to a slot number holds only while a song slot lasts one minute.
        const qint64 minute = dayStart / kSongSeconds + m;
        // A programme still on air lists its songs up to now, and one yet to start gives an empty
        // list.
        if (minute * kSongSeconds > utc.toSecsSinceEpoch())
            break;
        QJsonObject song = songAt(ch, minute);
        song.insert(QStringLiteral("Order"), list.size() + 1);
        list.append(song);
    }
    return list;
}

StandinLiveData::Stream StandinLiveData::poll(int ch, const QDateTime &utc) const
{
    QJsonObject poll = channelFile("InfoCache_Poll", ch);
    const qint64 slot = utc.toSecsSinceEpoch() / kPollSeconds;
    // The votes start from the file's counts each Korea day and grow by each item's step;
    // the listeners' votes come on top.
    const QDateTime korea = koreaTime(utc);
    const qint64 slotsToday = korea.time().msecsSinceStartOfDay() / 1000 / kPollSeconds;
    const QJsonArray steps = m_live.value(QStringLiteral("pollCountSteps")).toArray();
    const int pollID = poll.value(QStringLiteral("eventID")).toInt();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QString key = QStringLiteral("count_item%1").arg(i + 1);
        // Only items the poll file has are counted. A file count of 100 with a step of 3 gives 162
        // after 20 slots and 2 listener votes.
        if (poll.contains(key))
            poll.insert(key, poll.value(key).toInt() + steps.at(i).toInt() * slotsToday + votes(pollID, static_cast<int>(i + 1)));
    }
    // Adding the vote changes moves the number on at once when somebody votes, without waiting for
    // the next slot.
    return {static_cast<qint32>(slot + m_voteChanges.value(pollID)), poll};
}

StandinLiveData::Stream StandinLiveData::chat(int ch, const QDateTime &utc, int lines) const
{
    const QJsonArray now = programNow(ch, utc).data.value(QStringLiteral("ProgramList")).toArray();
    // With no programme on air the PID is 0, and only lines written under 0 join the scripted
    // ones.
    const int pid = now.isEmpty() ? 0 : now.first().toObject().value(QStringLiteral("PID")).toInt();
    const qint64 nowSecs = utc.toSecsSinceEpoch();

    // The scripted lines, one every 15 s, and the lines listeners wrote to this programme,
    // newest first.
    QList<std::pair<qint64, QJsonObject>> candidates;
    int written = 0;
    for (const WrittenLine &line : m_writtenLines) {
        if (line.ch != ch || line.sentSecs > nowSecs)
            continue;
        // Counted before the PID is compared, so the stream's number does not fall back when the
        // programme changes.
        ++written;
        if (line.pid == pid)
            candidates.append({line.sentSecs, line.line});
    }
    const QJsonArray script = m_live.value(QStringLiteral("chatLines")).toArray();
    const qint64 newest = nowSecs / kChatSeconds;
    for (qint64 index = newest; !script.isEmpty() && index > newest - lines; --index) {
        // The channel shifts the script, so with more than one line the neighbouring channels show
        // different lines at the same moment.
        QJsonObject line = script.at((index + ch) % script.size()).toObject();
        // Taking the ID from the time index gives a scripted line the same ID in every reply that
        // holds it.
        line.insert(QStringLiteral("talkID"), kScriptedTalkIDs + index);
        const QDateTime sent = koreaTime(QDateTime::fromSecsSinceEpoch(index * kChatSeconds, Qt::UTC));
        line.insert(QStringLiteral("regTime"), sent.toString(QStringLiteral("HH:mm:ss")));
        candidates.append({index * kChatSeconds, line});
    }
    // Being stable, the sort leaves written lines ahead of a scripted one of the same second,
    // because they were appended first.
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QJsonArray talk;
    for (qsizetype i = 0; i < candidates.size() && i < lines; ++i)
        talk.append(candidates.at(i).second);
    // Grows with every scripted line and every written one, whatever the programme.
    return {static_cast<qint32>(newest + written), QJsonObject{{QStringLiteral("PID"), pid}, {QStringLiteral("Talk"), talk}}};
}

qint64 StandinLiveData::addChatLine(int ch, int pid, QJsonObject line, const QDateTime &utc)
{
    // The count before insertion makes the IDs run upwards from kWrittenTalkIDs across all
    // channels; they stay unique as long as lines are never removed.
    const qint64 talkID = kWrittenTalkIDs + m_writtenLines.size();
    line.insert(QStringLiteral("talkID"), talkID);
    line.insert(QStringLiteral("regTime"), koreaTime(utc).toString(QStringLiteral("HH:mm:ss")));
    // Newest first, as the replies list them.
    m_writtenLines.prepend(WrittenLine{ch, pid, utc.toSecsSinceEpoch(), line});
    return talkID;
}

void StandinLiveData::addVote(int pollID, int item, int delta)
{
    // Items are numbered from 1 but stored from 0, so this check also keeps the array index in
    // range.
    if (item < 1 || item > 3)
        return;
    m_votes[pollID][item - 1] += delta;
    // Counts changes, not votes: a negative delta also raises it, so the poll's number still moves
    // forward.
    ++m_voteChanges[pollID];
}

int StandinLiveData::votes(int pollID, int item) const
{
    // constFind() looks the poll up without creating an entry; a poll nobody voted in counts 0.
    const auto it = m_votes.constFind(pollID);
    return it == m_votes.constEnd() || item < 1 || item > 3 ? 0 : it->at(item - 1);
}

StandinLiveData::Stream StandinLiveData::visibleRadio(int ch, const QDateTime &utc) const
{
    // The number is the Korea day, so it changes at Korea's midnight and not when the file is
    // edited during the day.
    return {daysSinceEpoch(koreaTime(utc)), channelFile("InfoCache_VisibleRadio", ch)};
}

StandinLiveData::Stream StandinLiveData::newNotice(int ch, const QDateTime &utc) const
{
    return {daysSinceEpoch(koreaTime(utc)), channelFile("InfoCache_New", ch)};
}

StandinLiveData::Stream StandinLiveData::programNow(int ch, const QDateTime &utc) const
{
    const QJsonArray day = daySchedule(ch);
    const QDateTime korea = koreaTime(utc);
    // The same digit form as the schedule's, so 13:05 becomes 1305 and compares directly with
    // Start and End.
    const int hhmm = korea.time().hour() * 100 + korea.time().minute();
    for (qsizetype i = 0; i < day.size(); ++i) {
        const QJsonObject program = day.at(i).toObject();
        const int start = program.value(QStringLiteral("Start")).toInt();
        const int end = program.value(QStringLiteral("End")).toInt();
        if (start <= hhmm && hhmm < (end == 2359 ? 2400 : end)) {
            // Minutes since 1970 on Korea's clock at the programme's start: day 20000 with a start
            // of 1330 gives 20000 * 1440 + 810 = 28800810. It stays constant until the next
            // programme begins.
            const qint32 tc = daysSinceEpoch(korea) * 1440 + start / 100 * 60 + start % 100;
            // The list holds the current programme and the next; after the day's last one the
            // modulo wraps to the first of the same schedule.
            return {tc, QJsonObject{{QStringLiteral("ProgramList"), QJsonArray{program, day.at((i + 1) % day.size())}}}};
        }
    }
    // A gap in the schedule or a missing file gives an empty list, which chat() reads as PID 0.
    return {0, QJsonObject{{QStringLiteral("ProgramList"), QJsonArray{}}}};
}

std::optional<StandinLiveData::Stream> StandinLiveData::byStatusCode(quint8 statusCode, int ch, const QDateTime &utc) const
{
    // Checked before the switch, so no stream method is called from here with a channel outside 0
    // to 2.
    if (ch < 0 || ch > 2)
        return std::nullopt;
    switch (statusCode) {
    case 0xFF: return onAirSong(ch, utc);
    case 0xFE: return chat(ch, utc);
    case 0xFD: return visibleRadio(ch, utc);
    case 0xFC: return poll(ch, utc);
    case 0xFB: return newNotice(ch, utc);
    case 0xFA: return programNow(ch, utc);
    default: return std::nullopt;
    }
}
