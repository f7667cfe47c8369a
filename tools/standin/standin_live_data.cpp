#include "tools/standin/standin_live_data.h"

#include <QFile>
#include <QJsonDocument>

namespace {

QJsonObject readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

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
    return korea;
}

QJsonObject StandinLiveData::channelFile(const char *name, int ch) const
{
    return readObject(m_data.filePath(QStringLiteral("appData/50/01/%1.asp.ch%2.json").arg(QLatin1String(name)).arg(ch)));
}

QJsonArray StandinLiveData::daySchedule(int ch) const
{
    return channelFile("InfoCache_Program", ch).value(QStringLiteral("ProgramList")).toArray();
}

StandinLiveData::Stream StandinLiveData::onAirSong(int ch, const QDateTime &utc) const
{
    const QJsonArray songs = m_live.value(QStringLiteral("songs")).toArray().at(ch).toArray();
    if (songs.isEmpty())
        return {};
    const qint64 minute = utc.toSecsSinceEpoch() / kSongSeconds;
    QJsonObject song = songs.at(minute % songs.size()).toObject();
    const QDateTime started = koreaTime(QDateTime::fromSecsSinceEpoch(minute * kSongSeconds, Qt::UTC));
    song.insert(QStringLiteral("StartTime"), started.toString(QStringLiteral("HH:mm")));
    return {static_cast<qint32>(minute), song};
}

StandinLiveData::Stream StandinLiveData::poll(int ch, const QDateTime &utc) const
{
    QJsonObject poll = channelFile("InfoCache_Poll", ch);
    const qint64 slot = utc.toSecsSinceEpoch() / kPollSeconds;
    // The votes start from the file's counts each Korea day and grow by each item's step.
    const QDateTime korea = koreaTime(utc);
    const qint64 slotsToday = korea.time().msecsSinceStartOfDay() / 1000 / kPollSeconds;
    const QJsonArray steps = m_live.value(QStringLiteral("pollCountSteps")).toArray();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QString key = QStringLiteral("count_item%1").arg(i + 1);
        if (poll.contains(key))
            poll.insert(key, poll.value(key).toInt() + steps.at(i).toInt() * slotsToday);
    }
    return {static_cast<qint32>(slot), poll};
}

StandinLiveData::Stream StandinLiveData::chat(int ch, const QDateTime &utc, int lines) const
{
    const QJsonArray script = m_live.value(QStringLiteral("chatLines")).toArray();
    const qint64 newest = utc.toSecsSinceEpoch() / kChatSeconds;
    QJsonArray talk;
    for (qint64 index = newest; !script.isEmpty() && index > newest - lines; --index) {
        QJsonObject line = script.at((index + ch) % script.size()).toObject();
        line.insert(QStringLiteral("talkID"), index);
        const QDateTime sent = koreaTime(QDateTime::fromSecsSinceEpoch(index * kChatSeconds, Qt::UTC));
        line.insert(QStringLiteral("regTime"), sent.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        talk.append(line);
    }
    const QJsonArray now = programNow(ch, utc).data.value(QStringLiteral("ProgramList")).toArray();
    const int pid = now.isEmpty() ? 0 : now.first().toObject().value(QStringLiteral("PID")).toInt();
    return {static_cast<qint32>(newest), QJsonObject{{QStringLiteral("PID"), pid}, {QStringLiteral("Talk"), talk}}};
}

StandinLiveData::Stream StandinLiveData::visibleRadio(int ch, const QDateTime &utc) const
{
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
    const int hhmm = korea.time().hour() * 100 + korea.time().minute();
    for (qsizetype i = 0; i < day.size(); ++i) {
        const QJsonObject program = day.at(i).toObject();
        const int start = program.value(QStringLiteral("Start")).toInt();
        const int end = program.value(QStringLiteral("End")).toInt();
        if (start <= hhmm && hhmm < (end == 2359 ? 2400 : end)) {
            const qint32 tc = daysSinceEpoch(korea) * 1440 + start / 100 * 60 + start % 100;
            return {tc, QJsonObject{{QStringLiteral("ProgramList"), QJsonArray{program, day.at((i + 1) % day.size())}}}};
        }
    }
    return {0, QJsonObject{{QStringLiteral("ProgramList"), QJsonArray{}}}};
}

std::optional<StandinLiveData::Stream> StandinLiveData::byStatusCode(quint8 statusCode, int ch, const QDateTime &utc) const
{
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
