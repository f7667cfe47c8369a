// The stand-in's podcast audio: which file answers which episode address.
#include "testkit/wait.h"
#include "tools/standin/standin_podcasts.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryFile>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Returns empty bytes when the file cannot be opened, and the case table below reads an empty body
// as "no episode at this address". That is why the short episode is checked for being non-empty
// before it is used.
QByteArray mediaFile(const char *name)
{
    QFile file(QStringLiteral(DOD_STANDIN_MEDIA_DIR "/podcast/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(StandinPodcasts, ShortAddressesAnswerTheShortEpisodeAndOthersTheLongOnes)
{
    const StandinPodcasts podcasts(QStringLiteral(DOD_STANDIN_MEDIA_DIR "/podcast"));
    ASSERT_TRUE(podcasts.isReady());
    const QByteArray shortEpisode = mediaFile("short_0.mp3");
    ASSERT_FALSE(shortEpisode.isEmpty());
    const auto answer = [&podcasts](const char *path) {
        fakes::RecordedRequest request;
        request.method = QStringLiteral("GET");
        request.path = QString::fromLatin1(path);
        return podcasts.answer(request);
    };

    // The two short addresses carry different episode numbers and still expect the same bytes,
    // while the long ones go to different files: 30001 to episode_1.mp3, 30000 to episode_0.mp3.
    // The last three rows each break the address in one place: no programme number before "short",
    // a file name that is not a number, and a folder other than "short".
    const struct
    {
        const char *path;
        QByteArray body; // empty: not an episode address
    } cases[] = {
        {"/podcast/14001/short/34003.mp3", shortEpisode},
        {"/podcast/14001/short/34001.mp3", shortEpisode},
        {"/podcast/11003/30001.mp3", mediaFile("episode_1.mp3")},
        {"/podcast/11003/30000.mp3", mediaFile("episode_0.mp3")},
        {"/podcast/short/34003.mp3", {}},
        {"/podcast/14001/short/x.mp3", {}},
        {"/podcast/14001/long/34003.mp3", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<fakes::FakeReply> reply = answer(c.path);
        // An address with no expected body must give no reply at all, not an error reply. The
        // assertion also ends the test before a missing reply could be read.
        ASSERT_EQ(reply.has_value(), !c.body.isEmpty());
        if (reply) {
            EXPECT_EQ(reply->status, 200);
            EXPECT_EQ(reply->body, c.body);
        }
    }
}

// How long an MP3 plays, in whole seconds (as ffprobe reads it); -1 when it cannot be read.
int playingSeconds(const QByteArray &mp3)
{
    QTemporaryFile file;
    // The flush matters because ffprobe opens the file by name in another process and would not
    // see bytes still in this one's buffer. The file stays open until the function returns, and is
    // removed with the object.
    if (!file.open() || file.write(mp3) != mp3.size() || !file.flush())
        return -1;
    QProcess probe;
    // Asks for the duration alone, printed without a section name or key, so that the whole output
    // can be parsed as one number.
    probe.start(QStringLiteral(DOD_FFPROBE), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                              QStringLiteral("format=duration"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), file.fileName()});
    // A tool that could not be started, one that ran past the limit and one that failed all end as
    // -1, which the caller's check for more than 0 turns into a test failure.
    if (!probe.waitForFinished(testing_support::scaledLimitMs(20000)) || probe.exitCode() != 0)
        return -1;
    bool ok = false;
    const double seconds = QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? qRound(seconds) : -1;
}

// Every episode record with a stream address among the stand-in's data.
void collectEpisodes(const QJsonValue &value, QList<QJsonObject> &episodes)
{
    // Walks the JSON depth first and appends to the caller's list without clearing it. Arrays and
    // objects are descended into; other values end the walk.
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            collectEpisodes(item, episodes);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    if (object.contains(QStringLiteral("streamUrl")) && object.contains(QStringLiteral("duration")))
        episodes.append(object);
    // The members are searched even when the object was itself taken as an episode, so records
    // nested inside one are found too.
    for (const QJsonValue &member : object)
        collectEpisodes(member, episodes);
}

// What an episode lists as its length ("duration", written HHMMSS: 130 is 1:30) is how long
// the file its address plays lasts, in every list the stand-in answers.
TEST(StandinPodcasts, EveryListedEpisodeLastsAsLongAsTheFileItsAddressPlays)
{
    if (QStringLiteral(DOD_FFPROBE).isEmpty())
        GTEST_SKIP() << "ffprobe is not installed";
    const StandinPodcasts podcasts(QStringLiteral(DOD_STANDIN_MEDIA_DIR "/podcast"));
    ASSERT_TRUE(podcasts.isReady());
    QList<std::pair<QString, QJsonObject>> episodes;
    QDirIterator files(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../tools/standin/data"), {QStringLiteral("*.json")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QList<QJsonObject> found;
        collectEpisodes(QJsonDocument::fromJson(file.readAll()).object(), found);
        for (const QJsonObject &episode : std::as_const(found))
            episodes.append({QFileInfo(file.fileName()).fileName(), episode});
    }
    // Keeps the test from passing on nothing, should the data directory or the record layout
    // change and the search find few episodes.
    ASSERT_GT(episodes.size(), 20);

    // Keyed by the audio bytes, so that episodes sharing a file start ffprobe once between them.
    QHash<QByteArray, int> measured;
    for (const auto &[source, episode] : std::as_const(episodes)) {
        const QString address = episode.value(QStringLiteral("streamUrl")).toString();
        SCOPED_TRACE(qPrintable(source + QStringLiteral(": ") + address));
        fakes::RecordedRequest request;
        request.method = QStringLiteral("GET");
        request.path = QUrl(address.section(QStringLiteral("}}"), -1)).path();
        const std::optional<fakes::FakeReply> reply = podcasts.answer(request);
        ASSERT_TRUE(reply.has_value());
        auto seconds = measured.find(reply->body);
        if (seconds == measured.end())
            seconds = measured.insert(reply->body, playingSeconds(reply->body));
        ASSERT_GT(*seconds, 0);
        const int listed = episode.value(QStringLiteral("duration")).toInt();
        // Takes the decimal digits apart in pairs. 10230 gives 10230 / 10000 = 1 hour, 10230 / 100
        // % 100 = 2 minutes and 10230 % 100 = 30 seconds: 3600 + 120 + 30 = 3750.
        EXPECT_EQ(listed / 10000 * 3600 + listed / 100 % 100 * 60 + listed % 100, *seconds) << "listed " << listed;
    }
}

} // namespace
