/*
 * Reads the JSON files under tools/standin/data through the models' own readers, so that a change
 * to a model or to a file that breaks the pair shows up here. dataFile() loads one file as an
 * object, and the tests take from it the object or the list that a model expects. The first test
 * covers single replies, songs, chat lines and advertising lists. The second looks at the
 * programme lists of three channels as whole days.
 */
#include "app/models/model_app_info.h"
#include "app/models/model_exe_update_info.h"
#include "app/models/model_intro_ad.h"
#include "app/models/model_notice.h"
#include "app/models/model_poll.h"
#include "app/models/model_program.h"
#include "app/models/model_song.h"
#include "app/models/model_sub_banner.h"
#include "app/models/model_talk.h"
#include "app/models/model_utils.h"
#include "app/models/model_visible_radio.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The stand-in's demo replies must read into their records, or running against the
// stand-in shows nothing.
QJsonObject dataFile(const QString &path)
{
    // The folder comes from the source directory set at compile time, so the working directory of
    // the run does not matter.
    QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../tools/standin/data/") + path);
    // ASSERT_TRUE cannot be used in a function that returns a value. A missing file therefore
    // fails here and again at the parse error below, and the caller goes on with an empty object.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << path.toStdString();
    return doc.object();
}

TEST(StandinDemoData, EveryReplyReadsIntoItsRecord)
{
    // Entry i here reads file i of perChannel below, so a new kind of reply must be added to both
    // arrays at the same place.
    const std::function<void(const QJsonObject &)> readOne[] = {
        [](const QJsonObject &o) { ModelVisibleRadio::fromJson(o); },
        [](const QJsonObject &o) { EXPECT_GT(ModelPoll::fromJson(o).eventID, 0); },
        [](const QJsonObject &o) { ModelNotice::fromJson(o); },
    };
    const char *perChannel[] = {"appData/50/01/InfoCache_VisibleRadio.asp", "appData/50/01/InfoCache_Poll.asp",
                                "appData/50/01/InfoCache_New.asp"};
    for (int ch = 0; ch < 3; ++ch) {
        for (std::size_t i = 0; i < std::size(perChannel); ++i) {
            // For the first file and channel 2 this gives
            // "appData/50/01/InfoCache_VisibleRadio.asp.ch2.json".
            const QString path = QStringLiteral("%1.ch%2.json").arg(QLatin1String(perChannel[i])).arg(ch);
            SCOPED_TRACE(path.toStdString());
            EXPECT_NO_THROW(readOne[i](dataFile(path)));
        }
    }
    // The songs on air rotate through a list per channel; the chat lines through one list.
    const QJsonObject live = dataFile(QStringLiteral("settings/live.json"));
    for (const QJsonValue &channel : live.value("songs").toArray()) {
        // A list of one song could not rotate.
        ASSERT_GE(channel.toArray().size(), 2);
        for (const QJsonValue &song : channel.toArray())
            EXPECT_FALSE(ModelSong::fromJson(song.toObject()).title.isEmpty());
    }
    // Without a "songs" key the loop above would run zero times and pass; the count of three
    // channels rules that out.
    ASSERT_EQ(live.value("songs").toArray().size(), 3);
    for (const QJsonValue &line : live.value("chatLines").toArray())
        EXPECT_GT(ModelTalk::fromJson(line.toObject()).userNo, 0);

    // This record lies one level down, under "AppInfo", while the update reply below is read from
    // the top object.
    const ModelAppInfo info = ModelAppInfo::fromJson(dataFile(QStringLiteral("appData/50/01/AppInfo_Check.asp.json")).value("AppInfo").toObject());
    EXPECT_EQ(info.severState, 1);
    EXPECT_FALSE(info.socketIP.isEmpty());
    EXPECT_NO_THROW(ModelExeUpdateInfo::fromJson(dataFile(QStringLiteral("appData/50/01/GetInfo_Update_Exe.asp.json"))));

    // The key names the list inside the file. modelListCreater drops an entry whose number is too
    // large for its field, so a list that is not empty shows that at least one entry was read.
    const auto banners = [](const char *file, const char *key) {
        return ModelUtils::modelListCreater(dataFile(QString::fromLatin1(file)).value(QLatin1String(key)), &ModelSubBanner::fromJson);
    };
    const auto intros = [](const char *file, const char *key) {
        return ModelUtils::modelListCreater(dataFile(QString::fromLatin1(file)).value(QLatin1String(key)), &ModelIntroAd::fromJson);
    };
    EXPECT_FALSE(banners("advertising/InfoCache_Adver_Banner.asp.json", "Banner").isEmpty());
    EXPECT_FALSE(banners("advertising/InfoCache_Adver_Term_SubBanner.asp.json", "SubBanner").isEmpty());
    EXPECT_FALSE(intros("advertising/InfoCache_Adver_Main_Audio.asp.json", "MainAudio").isEmpty());
    EXPECT_FALSE(intros("advertising/InfoCache_Adver_Intro_Image.asp.json", "IntroImage").isEmpty());
    EXPECT_FALSE(intros("advertising/InfoCache_Adver_Intro_Video.asp.json", "IntroVideo").isEmpty());
}

TEST(StandinDemoData, EachChannelHasAWholeDayAndSomeProgrammesAreRegional)
{
    int regional = 0;
    for (int ch = 0; ch < 3; ++ch) {
        SCOPED_TRACE(ch);
        const QList<ModelProgram> day = ModelProgram::listFromJson(
            dataFile(QStringLiteral("appData/50/01/InfoCache_Program.asp.ch%1.json").arg(ch)).value("ProgramList"), ch, 0);
        // Stops the test on a short list, since first() and last() below need an entry.
        ASSERT_GE(day.size(), 8);
        EXPECT_EQ(day.first().startTimeInDuration(), std::chrono::hours(0));
        // The end of the day is 24 hours and not 0, so that the last programme ends after it
        // starts.
        EXPECT_EQ(day.last().endTimeInDuration(), std::chrono::hours(24));
        for (qsizetype i = 0; i < day.size(); ++i) {
            EXPECT_TRUE(day[i].isValid());
            if (i > 0) {
                // Each programme starts exactly where the one before ended. Together with the
                // checks of 0 and 24 hours this leaves no gap and no overlap in the day.
                EXPECT_EQ(day[i].start, day[i - 1].end) << day[i].pName.toStdString();
            }
            regional += day[i].urbanLocal != 0 ? 1 : 0;
        }
    }
    // Counted over the three channels together, so one regional programme on one of them is
    // enough.
    EXPECT_GT(regional, 0);
}

} // namespace
