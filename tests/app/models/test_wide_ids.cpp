#include "app/models/model_cs_question.h"
#include "app/models/model_my_chat.h"
#include "app/models/model_my_reply.h"
#include "app/models/model_my_text.h"
#include "app/models/model_notice.h"
#include "app/models/model_podcast_episode.h"
#include "app/models/model_poll.h"
#include "app/models/model_prog_notice.h"
#include "app/models/model_prog_photo.h"
#include "app/models/model_reply.h"
#include "app/models/model_song.h"
#include "app/models/model_sub_banner.h"
#include "app/models/model_talk.h"
#include "app/models/model_to_dj_text.h"
#include "app/models/model_utils.h"
#include "app/models/model_vav_event.h"
#include "app/models/model_vav_event_reply.h"
#include "app/models/model_visible_radio.h"
#include "tests/support/test_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testing_support::jsonObject;
using testing_support::LogCapture;

// Reads a record and writes it back.
using WrittenBack = std::function<QJsonObject(const QJsonObject &)>;

template<typename Record>
WrittenBack writtenBack()
{
    return [](const QJsonObject &json) { return Record::fromJson(json).toJson(); };
}

// Past 2^32, and past the 53 bits a double holds exactly.
constexpr qint64 kWide = (qint64(1) << 53) + 5;

// A server that has run for years numbers its entries past 32 bits: every id of an entry
// reads exactly as the server wrote it and is written back so, whatever the record.
TEST(WideIds, EveryEntryIdIsReadAndWrittenInSixtyFourBits)
{
    const struct
    {
        const char *record;
        WrittenBack read;
        const char *key;
        const char *writtenAs; // the key toJson writes, when another
    } cases[] = {
        {"ModelTalk", writtenBack<ModelTalk>(), "talkID", nullptr},
        {"ModelToDJText", writtenBack<ModelToDJText>(), "textID", nullptr},
        {"ModelReply", writtenBack<ModelReply>(), "replyID", nullptr},
        {"ModelProgNotice", writtenBack<ModelProgNotice>(), "noticeID", nullptr},
        {"ModelProgPhoto", writtenBack<ModelProgPhoto>(), "photoID", nullptr},
        {"ModelNotice", writtenBack<ModelNotice>(), "photoID", nullptr},
        {"ModelPodcastEpisode", writtenBack<ModelPodcastEpisode>(), "itemID", nullptr},
        {"ModelMyText", writtenBack<ModelMyText>(), "textID", nullptr},
        {"ModelMyReply", writtenBack<ModelMyReply>(), "parentID", nullptr},
        {"ModelMyReply", writtenBack<ModelMyReply>(), "replyID", nullptr},
        {"ModelMyChat", writtenBack<ModelMyChat>(), "textID", nullptr},
        {"ModelCSQuestion", writtenBack<ModelCSQuestion>(), "itemID", nullptr},
        {"ModelVavEvent", writtenBack<ModelVavEvent>(), "eventID", nullptr},
        {"ModelVavEventReply", writtenBack<ModelVavEventReply>(), "replyID", nullptr},
        {"ModelPoll", writtenBack<ModelPoll>(), "eventID", nullptr},
        {"ModelPoll", writtenBack<ModelPoll>(), "poll_ID", "eventID"},
        {"ModelSong", writtenBack<ModelSong>(), "SongProgPK", nullptr},
        {"ModelVisibleRadio", writtenBack<ModelVisibleRadio>(), "liveID", nullptr},
        {"ModelSubBanner", writtenBack<ModelSubBanner>(), "AdverID", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.record) + " " + c.key);
        // As the reply's text says it, not as a double would hold it.
        const QByteArray text = "{\"" + QByteArray(c.key) + "\":" + QByteArray::number(kWide) + "}";
        const QJsonObject written = c.read(QJsonDocument::fromJson(text).object());
        const QString key = QString::fromLatin1(c.writtenAs ? c.writtenAs : c.key);
        EXPECT_EQ(written.value(key).toInteger(), kWide);
        EXPECT_TRUE(QJsonDocument(written).toJson(QJsonDocument::Compact).contains(QByteArray::number(kWide)));
    }
}

// A number too large for its field drops the one entry that holds it, with a log line, and
// the list keeps the others; another type than the field's still fails the whole list.
TEST(WideIds, ANumberTooLargeForItsFieldDropsOnlyItsEntry)
{
    const struct
    {
        const char *name;
        const char *list;
        QList<qint64> kept; // textIDs; empty: the list fails
        int logged;
    } cases[] = {
        {"a member number past 31 bits", R"([{"textID":1},{"textID":2,"userNo":2147483648},{"textID":3}])", {1, 3}, 1},
        {"an id past 63 bits", R"([{"textID":1},{"textID":1e19},{"textID":6000000003}])", {1, 6000000003}, 1},
        {"every entry", R"([{"textID":1e19},{"cntReply":1e12}])", {}, 2},
        {"a text for a number", R"([{"textID":1},{"textID":"2"}])", {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const QJsonArray list = QJsonDocument::fromJson(c.list).array();
        if (c.logged == 0) {
            EXPECT_THROW(ModelUtils::modelListCreater(list, &ModelToDJText::fromJson), JsonTypeError);
            continue;
        }
        QList<qint64> kept;
        for (const ModelToDJText &text : ModelUtils::modelListCreater(list, &ModelToDJText::fromJson))
            kept.append(text.textID);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(log.count(QStringLiteral("list entry dropped")), c.logged) << log.plainLines().join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
