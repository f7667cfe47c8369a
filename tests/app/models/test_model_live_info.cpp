/*
 * Checks how song, poll, visible radio and notice records are read from JSON and written back.
 * Reading is tolerant about key names, where several spellings can feed one field, but strict
 * about value types, where a mismatch throws JsonTypeError. Writing uses a fixed set of keys, and
 * the tests feed that output back into fromJson to show that nothing is lost. Missing keys fall
 * back to zero or empty text.
 */
#include "app/models/model_json.h"
#include "app/models/model_notice.h"
#include "app/models/model_poll.h"
#include "app/models/model_song.h"
#include "app/models/model_visible_radio.h"
#include "tests/support/test_helpers.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using testing_support::jsonObject;

TEST(ModelSong, ReadsEveryKeyAndWritesItBack)
{
    const ModelSong song = ModelSong::fromJson(jsonObject(
        R"({"Order":3,"SongProgPK":90817,"SongID":"0012345","Artist":"바다새","Title":"첫눈","likeCnt":41,)"
        R"("Link":"http://music.test/0012345","Image":"http://music.test/0012345.jpg","AlterTitle":"First Snow",)"
        R"("StartTime":"09:14","RegDate":"2026-12-14","myLike":1})"));
    EXPECT_EQ(song.order, 3);
    EXPECT_EQ(song.songProgPK, 90817);
    EXPECT_EQ(song.songID, QStringLiteral("0012345"));
    EXPECT_EQ(song.title, QStringLiteral("첫눈"));
    EXPECT_EQ(song.linkURL, QStringLiteral("http://music.test/0012345"));
    // One JSON key fills two fields, so code that changes one of them has to keep the other in
    // step.
    EXPECT_EQ(song.link, song.linkURL);
    EXPECT_EQ(song.alterTitle, QStringLiteral("First Snow"));
    EXPECT_EQ(song.regDate, QStringLiteral("2026-12-14"));
    EXPECT_EQ(song.myLike, 1);
    const QJsonObject written = song.toJson();
    // The link is written under both of its keys with the same value, so a reader that knows
    // either name gets it.
    EXPECT_EQ(written.value("linkURL"), written.value("Link"));
    EXPECT_EQ(written.value("alterTitle").toString(), QStringLiteral("First Snow"));
    EXPECT_EQ(ModelSong::fromJson(written), song);

    // An empty object is valid input. The output still carries all 13 keys, so a consumer need not
    // handle absent ones.
    const QJsonObject empty = ModelSong::fromJson({}).toJson();
    EXPECT_EQ(empty.size(), 13);
    for (const QString &key : empty.keys()) {
        SCOPED_TRACE(key.toStdString());
        // QJsonValue(QString()) is a string value and differs from JSON null, so a key written as
        // null would fail here.
        EXPECT_TRUE(empty.value(key) == QJsonValue(0) || empty.value(key) == QJsonValue(QString()));
    }
}

TEST(ModelSong, FallbackKeys)
{
    struct Case
    {
        const char *json;
        const char *title;
        const char *alterTitle;
        const char *link;
    };
    // The first key with a usable value wins: Link before linkURL, Title before TITLE, AlterTitle
    // before alterTitle. Null counts as absent, so a null Link with linkURL "b" gives "b".
    const Case cases[] = {
        {R"({"linkURL":"b"})", "", "", "b"},
        {R"({"Link":"a","linkURL":"b"})", "", "", "a"},
        {R"({"Link":null,"linkURL":"b"})", "", "", "b"},
        {R"({"TITLE":"T"})", "T", "", ""},
        {R"({"Title":"t","TITLE":"T"})", "t", "", ""},
        {R"({"alterTitle":"x"})", "", "x", ""},
        {R"({"AlterTitle":"X","alterTitle":"x"})", "", "X", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const ModelSong song = ModelSong::fromJson(jsonObject(c.json));
        EXPECT_EQ(song.title, QString::fromUtf8(c.title));
        EXPECT_EQ(song.alterTitle, QString::fromUtf8(c.alterTitle));
        EXPECT_EQ(song.linkURL, QString::fromUtf8(c.link));
        EXPECT_EQ(song.link, QString::fromUtf8(c.link));
    }
    // Values are not converted: the number 12345 is not turned into a song ID, "3" is not parsed
    // as a count, and 1.5 is not cut to 1.
    for (const char *bad : {R"({"SongID":12345})", R"({"likeCnt":"3"})", R"({"Order":1.5})", R"({"Title":["a"]})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ModelSong::fromJson(jsonObject(bad)), JsonTypeError);
    }
}

TEST(ModelPoll, BothKeySetsReadIntoTheSameRecord)
{
    // The same poll under two naming schemes, for example eventID against poll_ID and count_item1
    // against Cnt_1. The date differs in type too: text in the first, the number 20261214 in the
    // second, and both must end up as the text "20261214".
    const ModelPoll live = ModelPoll::fromJson(jsonObject(
        R"({"CH":1,"PID":1003,"eventID":55,"eventType":2,"eventDate":"20261214","startTime":900,"endTime":1000,)"
        R"("eventTitle":"오늘 점심은?","item1":"국밥","item2":"냉면","item3":"","count_item1":12,"count_item2":30,"count_item3":0})"));
    const ModelPoll board = ModelPoll::fromJson(jsonObject(
        R"({"CH":1,"PID":1003,"poll_ID":55,"pollType":2,"broadDate":20261214,"startTime":900,"endTime":1000,)"
        R"("pollTitle":"오늘 점심은?","item1":"국밥","item2":"냉면","item3":"","Cnt_1":12,"Cnt_2":30,"Cnt_3":0})"));
    EXPECT_EQ(board, live);
    EXPECT_EQ(live.eventDate, QStringLiteral("20261214"));
    // Output uses one naming scheme, the first one, whichever set was read. The 14 keys are the 14
    // of the first input.
    EXPECT_EQ(board.toJson(), live.toJson());
    EXPECT_EQ(live.toJson().keys().size(), 14);
    EXPECT_TRUE(live.toJson().contains(QStringLiteral("count_item1")));
    EXPECT_EQ(ModelPoll::fromJson(live.toJson()), live);

    struct Case
    {
        const char *json;
        int eventID;
        const char *eventDate;
        const char *title;
    };
    // Shows the order in which the ID keys are tried: a null eventID is passed over and EventID
    // gives 7 before poll_ID is looked at; poll_ID in turn comes before POLLID. For the date,
    // eventDate wins over broadDate unless it is null.
    const Case cases[] = {
        {R"({"eventID":null,"EventID":7,"poll_ID":8})", 7, "", ""},
        {R"({"poll_ID":8,"POLLID":9})", 8, "", ""},
        {R"({"POLLID":9})", 9, "", ""},
        {R"({"broadDate":"20261213"})", 0, "20261213", ""},
        {R"({"eventDate":"20261214","broadDate":20261213})", 0, "20261214", ""},
        {R"({"eventDate":null,"broadDate":20261213})", 0, "20261213", ""},
        {R"({"Title":"제목","pollTitle":"x"})", 0, "", "제목"},
        {R"({"Type":3})", 0, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const ModelPoll poll = ModelPoll::fromJson(jsonObject(c.json));
        EXPECT_EQ(poll.eventID, c.eventID);
        EXPECT_EQ(poll.eventDate, QString::fromUtf8(c.eventDate));
        EXPECT_EQ(poll.eventTitle, QString::fromUtf8(c.title));
    }
    // The type has no column in the table above, so its short key is checked separately.
    EXPECT_EQ(ModelPoll::fromJson(jsonObject(R"({"Type":3})")).eventType, 3);
    // broadDate may be text or a whole number, so 2026.5 and true are refused. eventDate must be
    // text: the same 20261214 that is fine under broadDate throws here.
    for (const char *bad : {R"({"eventID":"55"})", R"({"broadDate":2026.5})", R"({"broadDate":true})",
                            R"({"eventDate":20261214})", R"({"Cnt_1":"3"})", R"({"item1":1})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ModelPoll::fromJson(jsonObject(bad)), JsonTypeError);
    }
}

TEST(ModelVisibleRadioAndNotice, ReadStrictlyAndWriteBack)
{
    // The end time 100 is smaller than the start time 930 and both are kept as given: the reader
    // does not compare or reorder them.
    const ModelVisibleRadio radio = ModelVisibleRadio::fromJson(jsonObject(
        R"({"CH":0,"Count":3,"liveID":812,"startTime":930,"endTime":100,"title":"보이는 라디오",)"
        R"("url_1":"http://media.test/vr/ch0.m3u8","url_2":"http://media.test/vr/ch0_low.m3u8"})"));
    EXPECT_EQ(radio.startTime, 930);
    EXPECT_EQ(radio.endTime, 100);
    EXPECT_EQ(radio.url1, QStringLiteral("http://media.test/vr/ch0.m3u8"));
    EXPECT_EQ(ModelVisibleRadio::fromJson(radio.toJson()), radio);
    EXPECT_EQ(ModelVisibleRadio::fromJson({}).toJson().size(), 8);
    // A time in quotes is refused, not read as 930.
    EXPECT_THROW(ModelVisibleRadio::fromJson(jsonObject(R"({"startTime":"0930"})")), JsonTypeError);

    const ModelNotice notice = ModelNotice::fromJson(jsonObject(R"({"CH":2,"PID":3005,"photoID":77,"ChangeTC":"20261214093015"})"));
    EXPECT_EQ(notice.pid, 3005);
    EXPECT_EQ(notice.photoID, 77);
    EXPECT_EQ(notice.changeTC, QStringLiteral("20261214093015"));
    // QJsonObject comparison ignores key order, so this checks names and values but not the order
    // in which they are written.
    EXPECT_EQ(notice.toJson(), jsonObject(R"({"CH":2,"PID":3005,"photoID":77,"ChangeTC":"20261214093015"})"));
    EXPECT_EQ(ModelNotice::fromJson({}), ModelNotice{});
    // Unlike a poll's broadDate, this stamp has no numeric form.
    EXPECT_THROW(ModelNotice::fromJson(jsonObject(R"({"ChangeTC":20261214})")), JsonTypeError);
}

} // namespace
