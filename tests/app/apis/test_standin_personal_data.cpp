#include "app/models/model_attend_user_rank.h"
#include "app/models/model_blocked_user.h"
#include "app/models/model_cs_question.h"
#include "app/models/model_my_attend.h"
#include "app/models/model_my_reply.h"
#include "app/models/model_my_text.h"
#include "app/models/model_podcast_program.h"
#include "app/models/model_poll.h"
#include "app/models/model_rozizi_return.h"
#include "app/models/model_song.h"
#include "app/models/model_subscribe_prog.h"
#include "app/models/model_utils.h"
#include "app/models/model_vav_event.h"
#include "tests/support/test_config.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The stand-in's demo replies, and the demo member's lists it starts from, must read through
// the records the application uses.
TEST(StandinData, PersonalPagesReadThroughTheirRecords)
{
    testing_support::ScopedConfig config;
    const auto list = [](const char *key, auto fromJson) {
        return std::function<qsizetype(const QJsonObject &)>([key, fromJson](const QJsonObject &o) {
            return ModelUtils::modelListCreater(o.value(QLatin1String(key)), fromJson).size();
        });
    };
    const std::function<qsizetype(const QJsonObject &)> returned = [](const QJsonObject &o) {
        return qsizetype(ModelRoziziReturn::fromJson(o).isSuccess());
    };
    const std::pair<const char *, std::function<qsizetype(const QJsonObject &)>> files[] = {
        {"appData/50/05/GetInfo_Attend_Top100.asp.json", list("Prog_Attend_Top100", &ModelAttendUserRank::fromJson)},
        {"appData/50/05/GetInfo_Attend_Prog_All.asp.json", list("Prog_Attend", &ModelMyAttend::fromJson)},
        {"appData/50/05/GetInfo_Subscribe_Prog.asp.json", list("Subscribe_Prog", &ModelSubscribeProg::fromJson)},
        {"appData/50/05/GetInfo_Subscribe_Podcast.asp.json", list("Subscribe_Podcast", &ModelPodcastProgram::fromJson)},
        {"appData/50/02/GetInfo_MySong_List.asp.json", list("MySongList", &ModelSong::fromJson)},
        {"appData/50/06/GetInfo_FromDJ_Poll_List.asp.json", list("Prog_Poll", &ModelPoll::fromJson)},
        {"statistics/50/99/GetSongIDFromSearchEngine.asp.json", list("Result", &ModelSong::fromJson)},
        {"statistics/50/99/GetTokensByAutoComplete_Song.asp.json", list("Result", &ModelSong::fromJson)},
        {"appData/50/05/SetInfo_Attend.asp.json", returned},
        {"appData/50/05/SetInfo_Subscribe_Prog.asp.json", returned},
        {"appData/50/05/SetInfo_Subscribe_Podcast.asp.json", returned},
        {"appData/50/08/GetInfo_MyText.asp.json", list("My_Text", &ModelMyText::fromJson)},
        {"appData/50/08/GetInfo_MyReply.asp.json", list("My_Reply", &ModelMyReply::fromJson)},
        {"appData/50/08/GetInfo_HideUser.asp.json", list("HideUser", &ModelBlockedUser::fromJson)},
        {"appData/50/08/SetInfo_HideUser.asp.json", returned},
        {"appData/50/08/DelInfo_HideUser.asp.json", returned},
        {"appData/50/09/GetInfo_VAVEvent.asp.json", list("VAV_Event", &ModelVavEvent::fromJson)},
        {"appData/50/09/Write_VAVEvent_Reply.asp.json", returned},
        {"appData/50/09/Del_VAVEvent_Reply.asp.json", returned},
        {"memberService/mobile/cs/GetInfo_CS_Faq.asp.json", list("CS_FAQ", &ModelCSQuestion::fromJson)},
        {"memberService/mobile/cs/GetInfo_CS_Tips.asp.json", list("VAV_Tips", &ModelCSQuestion::fromJson)},
        {"memberService/mobile/cs/GetInfo_CS.asp.json", list("My_CS_List", &ModelCSQuestion::fromJson)},
        {"memberService/mobile/cs/SetInfo_CS.asp.json", returned},
        {"memberService/mobile/cs/Del_CS.asp.json", returned},
    };
    for (const auto &[path, read] : files) {
        SCOPED_TRACE(path);
        QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../tools/standin/data/") + QLatin1String(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        ASSERT_TRUE(doc.isObject());
        EXPECT_GT(read(doc.object()), 0);
    }
}

} // namespace
