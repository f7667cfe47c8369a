// The stand-in's podcast audio: which file answers which episode address.
#include "tools/standin/standin_podcasts.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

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
        ASSERT_EQ(reply.has_value(), !c.body.isEmpty());
        if (reply) {
            EXPECT_EQ(reply->status, 200);
            EXPECT_EQ(reply->body, c.body);
        }
    }
}

} // namespace
