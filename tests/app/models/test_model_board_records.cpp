/*
 * Runs the same reading and writing checks over six board record types and then looks at a few
 * meanings special to some of them. Each type is reduced to one function that reads an object and
 * writes it back, so the shared test needs only JSON and never the record type itself. A sample
 * object per type drives it: the expected defaults and the wrong values are derived from the kind
 * of each sample value.
 */
#include "app/models/model_json.h"
#include "app/models/model_podcast_episode.h"
#include "app/models/model_prog_notice.h"
#include "app/models/model_prog_photo.h"
#include "app/models/model_reply.h"
#include "app/models/model_talk.h"
#include "app/models/model_to_dj_text.h"
#include "tests/support/test_helpers.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testing_support::jsonObject;

// Reads a record and writes it back.
using RoundTrip = std::function<QJsonObject(const QJsonObject &)>;

// Hides the record type behind one signature, so different records fit in the same table. A record
// needs only a static fromJson and a toJson to take part.
template<typename Record>
RoundTrip roundTrip()
{
    return [](const QJsonObject &json) { return Record::fromJson(json).toJson(); };
}

struct RecordCase
{
    const char *name;
    RoundTrip read;
    const char *full; // every key the record reads, with a value of its type
};

// The samples may hold only strings and whole numbers, because the test treats whatever is not a
// string as a number. A key that a record writes but its sample lacks makes the comparison fail,
// so a new field has to be added here too.
const RecordCase kRecords[] = {
    {"ModelTalk", roundTrip<ModelTalk>(),
     R"({"talkID":1,"userNo":42,"protoVer":2,"userID":"me","dispName":"나","talkType":2,"whisper":1,
         "emoClass":3,"emoCode":4,"talkText":"안녕","regTime":"10:01:02"})"},
    {"ModelToDJText", roundTrip<ModelToDJText>(),
     R"({"textID":7,"textType":1,"title":"노래 - 가수","content":"신청합니다","reqSong":"노래",
         "modDate":"2026-12-14 10:00:00","userNo":42,"userID":"me","dispName":"나","cntReply":3,"blocked":1})"},
    {"ModelProgNotice", roundTrip<ModelProgNotice>(),
     R"({"noticeID":3,"regDate":"2026-12-14 09:00:00","title":"공지","content":"내용","writer":"작가"})"},
    {"ModelProgPhoto", roundTrip<ModelProgPhoto>(),
     R"({"photoID":4,"modDate":"2026-12-14","title":"사진","content":"설명","writer":"작가","img":"p4.jpg",
         "thumb":"p4_t.jpg","cntLike":5,"cntShare":6,"cntReply":7})"},
    {"ModelReply", roundTrip<ModelReply>(),
     R"({"modDate":"2026-12-14 10:00:00","replyID":9,"userNo":42,"userID":"me","dispName":"나","content":"댓글",
         "blocked":1,"replyType":2,"station":3,"ch":1,"progID":777,"progName":"프로그램","regDate":"2026-12-13"})"},
    {"ModelPodcastEpisode", roundTrip<ModelPodcastEpisode>(),
     R"({"itemID":5,"itemOrder":2,"pubDate":20261214,"duration":13000,"cntLike":1,"cntShare":2,"cntReply":3,
         "regDate":"2026-12-14","itemTitle":"1회","subTitle":"부제","streamUrl":"http://media.test/5.mp3","desc":"설명",
         "myLike":1})"},
};

TEST(BoardRecords, EveryKeyIsReadAndWrittenUnderItsNameWithDefaultsAndTypeChecks)
{
    for (const RecordCase &c : kRecords) {
        SCOPED_TRACE(c.name);
        const QJsonObject full = jsonObject(c.full);
        // A sample that failed to parse could come out empty, and the loops over its keys would
        // then check nothing.
        ASSERT_FALSE(full.isEmpty());
        EXPECT_EQ(c.read(full), full);

        // Absent and null keys give 0 and "".
        QJsonObject defaults;
        QJsonObject nulls;
        for (auto it = full.begin(); it != full.end(); ++it) {
            // The sample's own type decides the default: "talkText" must come back as empty text
            // and "talkID" as 0.
            defaults.insert(it.key(), it->isString() ? QJsonValue(QString()) : QJsonValue(0));
            nulls.insert(it.key(), QJsonValue::Null);
        }
        EXPECT_EQ(c.read({}), defaults);
        EXPECT_EQ(c.read(nulls), defaults);

        // A value of another type fails the read, key by key.
        for (auto it = full.begin(); it != full.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            // Starts from a fresh copy for each key, so exactly one value is wrong and the throw
            // can only come from that key. Text is replaced by the number 1 and a number by the
            // text "1", which must not be converted.
            QJsonObject wrong = full;
            wrong.insert(it.key(), it->isString() ? QJsonValue(1) : QJsonValue(QStringLiteral("1")));
            EXPECT_THROW(c.read(wrong), JsonTypeError);
        }
        // Changes only the first number in key order, which is "emoClass" for ModelTalk. 1.5 is a
        // JSON number like the value it replaces, so this tests the check for whole numbers and
        // not the one for the type.
        QJsonObject fraction = full;
        for (auto it = full.begin(); it != full.end(); ++it) {
            if (it->isDouble()) {
                fraction.insert(it.key(), 1.5);
                break;
            }
        }
        EXPECT_THROW(c.read(fraction), JsonTypeError);
    }
}

TEST(BoardRecords, MeaningsOfTheFlags)
{
    // Most keys are left out on purpose: the flags must work on a partly filled record, where the
    // absent fields hold their defaults.
    const ModelTalk talk = ModelTalk::fromJson(jsonObject(R"({"whisper":1,"talkType":2})"));
    EXPECT_TRUE(talk.isSecret());
    EXPECT_EQ(talk.talkType, 2);
    EXPECT_EQ(talk.regTime, QString());

    const ModelToDJText plain = ModelToDJText::fromJson(jsonObject(R"({"textID":1})"));
    EXPECT_EQ(plain.textType, 0);
    EXPECT_FALSE(plain.isBlocked());
    EXPECT_TRUE(ModelToDJText::fromJson(jsonObject(R"({"textType":2,"blocked":1})")).isSecret());

    // An episode takes "title" when "itemTitle" is missing and writes it under "itemTitle" only.
    const auto episode = ModelPodcastEpisode::fromJson(jsonObject(R"({"title":"T"})"));
    EXPECT_EQ(episode.itemTitle, QStringLiteral("T"));
    EXPECT_FALSE(episode.toJson().contains(QStringLiteral("title")));
    // When both keys are present "itemTitle" wins, but a null one counts as missing and lets
    // "title" through.
    EXPECT_EQ(ModelPodcastEpisode::fromJson(jsonObject(R"({"title":"T","itemTitle":"I"})")).itemTitle, QStringLiteral("I"));
    EXPECT_EQ(ModelPodcastEpisode::fromJson(jsonObject(R"({"title":"T","itemTitle":null})")).itemTitle, QStringLiteral("T"));
}

} // namespace
