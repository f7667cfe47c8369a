/*
 * Checks the programme record: reading and writing its JSON, turning its clock numbers into
 * durations, and comparing programmes. One complete sample serves the round trip and the copy
 * test, while small objects probe defaults and refused types. Equality and hashing look at the PID
 * and the time slot alone, so tests that care about the other fields compare the JSON instead.
 */
#include "app/models/model_json.h"
#include "app/models/model_program.h"
#include "tests/support/test_helpers.h"

#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using testing_support::jsonObject;

// Holds all 23 keys, which lets toJson be compared with it directly. A field added to the record
// has to be added here too.
const char *kFull = R"({"Station":3,"CH":1,"PID":1002,"PName":"아침의 클래식","Start":700,"End":900,"PostNo":12,)"
                    R"("DispTime":"07:00 ~ 09:00","Music":1,"Genre":4,"UseHome":1,"BgGrad":30,"BgMain":2,"BgMainObj":1,)"
                    R"("ReplayID":88,"Urban_Local":0,"Img_Person":"p1002.png","Img_Title":"t1002.png","Img_Thumb":"s1002.png",)"
                    R"("subTitle":"클래식과 함께","notice_chat":"따뜻한 인사 남겨 주세요","notice_prog":"공지","description":"설명"})";

TEST(ModelProgram, ReadsAndWritesTheTwentyThreeKeysInOrder)
{
    const ModelProgram p = ModelProgram::fromJson(jsonObject(kFull));
    EXPECT_EQ(p.station, 3);
    EXPECT_EQ(p.ch, 1);
    EXPECT_EQ(p.pName, QStringLiteral("아침의 클래식"));
    EXPECT_EQ(p.bgGrad, 30);
    EXPECT_EQ(p.replayID, 88);
    EXPECT_EQ(p.imgThumb, QStringLiteral("s1002.png"));
    EXPECT_EQ(p.noticeChat, QStringLiteral("따뜻한 인사 남겨 주세요"));
    EXPECT_EQ(p.toJson(), jsonObject(kFull));
    // This text comparison is what fixes the order of the keys; the QJsonObject comparison above
    // it ignores order.
    EXPECT_EQ(p.toString(),
              QStringLiteral("{Station: 3, CH: 1, PID: 1002, PName: 아침의 클래식, Start: 700, End: 900, PostNo: 12, "
                             "DispTime: 07:00 ~ 09:00, Music: 1, Genre: 4, UseHome: 1, BgGrad: 30, BgMain: 2, BgMainObj: 1, "
                             "ReplayID: 88, Urban_Local: 0, Img_Person: p1002.png, Img_Title: t1002.png, Img_Thumb: s1002.png, "
                             "subTitle: 클래식과 함께, notice_chat: 따뜻한 인사 남겨 주세요, notice_prog: 공지, description: 설명}"));

    // A given channel and station win over the JSON's.
    const ModelProgram moved = ModelProgram::fromJson(jsonObject(kFull), 0, 7);
    // Channel 0 replaces the sample's 1, so zero is a real argument and does not mean "not given".
    EXPECT_EQ(moved.ch, 0);
    EXPECT_EQ(moved.station, 7);

    // Two fields do not default to zero: bgGrad starts at 50 and bgMain at 4.
    const ModelProgram blank = ModelProgram::fromJson({});
    EXPECT_EQ(blank.bgGrad, 50);
    EXPECT_EQ(blank.bgMain, 4);
    EXPECT_EQ(blank.bgMainObj, 0);
    EXPECT_EQ(blank.toJson().size(), 23);

    for (const char *bad : {R"({"Start":"0600"})", R"({"End":930.5})", R"({"PName":5})", R"({"Urban_Local":"Y"})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ModelProgram::fromJson(jsonObject(bad)), JsonTypeError);
    }
}

TEST(ModelProgram, TimesBecomeDurationsFromMidnight)
{
    struct Case
    {
        const char *json;
        std::chrono::microseconds start;
        std::chrono::microseconds end;
    };
    // Times are hour * 100 + minute, so 930 is 9 h 30 min. An end of 2359 counts as midnight and
    // gives 24 h, while a start of 2359 stays 23:59. 2400 remains 24 h, but later hours wrap
    // round: 2530 becomes 1 h 30 min.
    const Case cases[] = {
        {R"({"Start":2359,"End":2359})", 23h + 59min, 24h},
        {R"({"Start":2400,"End":2400})", 24h, 24h},
        {R"({"Start":2500,"End":2530})", 1h, 1h + 30min},
        {R"({"Start":0,"End":5})", 0min, 5min},
        {R"({"Start":930,"End":1045})", 9h + 30min, 10h + 45min},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const ModelProgram p = ModelProgram::fromJson(jsonObject(c.json));
        EXPECT_EQ(p.startTimeInDuration(), c.start);
        EXPECT_EQ(p.endTimeInDuration(), c.end);
    }
    // The end is already changed to 2400 while reading, so the field itself holds the new value
    // and not just the duration.
    EXPECT_EQ(ModelProgram::fromJson(jsonObject(R"({"End":2359})")).end, 2400);
    EXPECT_EQ(ModelProgram::fromJson(jsonObject(R"({"Start":2359})")).start, 2359);
}

TEST(ModelProgram, ValidityEqualityAndCopy)
{
    const auto program = [](int pid, const char *name, int start, int end) {
        ModelProgram p;
        p.pid = pid;
        p.pName = QString::fromUtf8(name);
        p.start = start;
        p.end = end;
        return p;
    };
    // Either a PID or a name is enough to identify a programme, but a slot whose start equals its
    // end is refused even with both.
    EXPECT_TRUE(program(5, "", 600, 700).isValid());
    EXPECT_TRUE(program(0, "이름", 600, 700).isValid());
    EXPECT_FALSE(program(0, "", 600, 700).isValid());
    EXPECT_FALSE(program(5, "뉴스", 700, 700).isValid());

    // The same programme in the same slot, whatever its name; any other PID or slot differs,
    // also where a hash that mixes the three numbers would collide.
    EXPECT_EQ(program(100, "a", 600, 700), program(100, "b", 600, 700));
    // Equal programmes must have equal hashes, or QSet could keep both.
    EXPECT_EQ(qHash(program(100, "a", 600, 700)), qHash(program(100, "b", 600, 700)));
    // With a plain XOR these two would collide: PID and start each differ in their lowest bit
    // alone, and the two changes cancel out.
    EXPECT_NE(program(100, "", 600, 700), program(101, "", 601, 700));
    EXPECT_NE(program(100, "", 600, 700), program(100, "", 600, 701));
    EXPECT_NE(program(100, "", 600, 700), program(100, "", 700, 600));
    // The third entry equals the first despite its name, so two remain.
    const QSet<ModelProgram> set{program(100, "", 600, 700), program(101, "", 601, 700), program(100, "x", 600, 700)};
    EXPECT_EQ(set.size(), 2);

    const ModelProgram p = ModelProgram::fromJson(jsonObject(kFull));
    const ModelProgram moved = p.copyWith(730);
    EXPECT_EQ(moved.start, 730);
    EXPECT_EQ(p.start, 700);
    // Comparing moved with p by == would ignore most fields. Changing Start in the JSON and
    // comparing all of it shows that copyWith carried the rest over.
    QJsonObject expected = p.toJson();
    expected.insert(QStringLiteral("Start"), 730);
    EXPECT_EQ(moved.toJson(), expected);
}

} // namespace
