/*
 * Checks podcast records from the server's JSON through to the text kept in storage and back. A
 * program record completes itself while being read: picture names get the image server's address
 * and a missing category is worked out from the program number. A podcast record joins one program
 * with its episodes, whether the JSON nests them or lays them flat. Storage keeps a single
 * episode, so a podcast without one can be neither written nor restored. The fixture supplies the
 * configuration and captures the log messages that some tests check.
 */
#include "app/models/model_podcast.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// The prefix expected before relative picture names. It has to agree with the image address in
// force while the fixture's configuration is in place.
const QString kBase = QStringLiteral("http://podcast-img.test/img/");

using testing_support::jsonObject;

// GoogleTest builds a new fixture for each test, so the configuration and the log capture are set
// up again each time.
class PodcastRecords : public ::testing::Test
{
protected:
    testing_support::ScopedConfig config;
    testing_support::LogCapture log;
};

TEST_F(PodcastRecords, PicturesOnThePodcastImageServer)
{
    struct Case
    {
        const char *json;
        QString img;
        QString thumb;
    };
    // A missing or null picture borrows the other one, so img null with thumb "t.jpg" fills both.
    // Empty text is not the same as missing: it still gets the prefix, leaving the bare server
    // address, while an empty object leaves both fields empty. Text containing lower-case "http"
    // is taken as complete, even "my_http_pic.jpg"; the test is case-sensitive, so "HTTP" does get
    // the prefix.
    const Case cases[] = {
        {R"({"img":"a.jpg"})", kBase + "a.jpg", kBase + "a.jpg"},
        {R"({"img":"a.jpg","thumb":"t.jpg"})", kBase + "a.jpg", kBase + "t.jpg"},
        {R"({"img":"b.jpg","thumb":"https://cdn.test/t.jpg"})", kBase + "b.jpg", "https://cdn.test/t.jpg"},
        {R"({"img":"my_http_pic.jpg"})", "my_http_pic.jpg", "my_http_pic.jpg"},
        {R"({"img":"HTTP://cdn.test/a.jpg"})", kBase + "HTTP://cdn.test/a.jpg", kBase + "HTTP://cdn.test/a.jpg"},
        {R"({"thumb":""})", kBase, kBase},
        {R"({"img":null,"thumb":"t.jpg"})", kBase + "t.jpg", kBase + "t.jpg"},
        {R"({})", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const auto program = ModelPodcastProgram::fromJson(jsonObject(c.json));
        EXPECT_EQ(program.img, c.img);
        EXPECT_EQ(program.thumb, c.thumb);
    }
    EXPECT_THROW(ModelPodcastProgram::fromJson(jsonObject(R"({"img":5})")), JsonTypeError);
}

TEST_F(PodcastRecords, CategoryComesFromTheProgrammeNumberWhenMissing)
{
    struct Case
    {
        const char *json;
        int category;
    };
    // The derived values are the thousands digit of the number: 11003 / 1000 is 11, whose last
    // digit is 1, and 12000 gives 2 in the same way. Below 1000 the result is 0. A category in the
    // JSON wins, but null counts as missing.
    const Case cases[] = {
        {R"({"progID":11003})", 1},
        {R"({"progID":2500})", 2},
        {R"({"progID":999})", 0},
        {R"({})", 0},
        {R"({"progID":11003,"category":3})", 3},
        {R"({"progID":12000,"category":null})", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(ModelPodcastProgram::fromJson(jsonObject(c.json)).category, c.category);
    }
    EXPECT_THROW(ModelPodcastProgram::fromJson(jsonObject(R"({"category":"1"})")), JsonTypeError);
    // 4294967299 is 2^32 + 3, which would become a plausible 3 if cut to 32 bits. It must throw
    // instead.
    EXPECT_THROW(ModelPodcastProgram::fromJson(jsonObject(R"({"category":4294967299})")), JsonTypeError);
}

TEST_F(PodcastRecords, NestedAndFlatPodcasts)
{
    // In the nested form progInfo is an array, and its entry becomes the single program of the
    // record. An episode's title is accepted under itemTitle or title.
    const auto nested = ModelPodcast::fromJson(jsonObject(R"({"progInfo":[{"progID":11003,"progName":"뉴스"}],
        "itemList":[{"itemID":1,"itemTitle":"1회"},{"itemID":2,"title":"2회"}],"TotalPage":3,"TotalRecord":25})"));
    EXPECT_EQ(nested.progInfo.progName, QStringLiteral("뉴스"));
    ASSERT_EQ(nested.itemList.size(), 2);
    EXPECT_EQ(nested.itemList[1].itemTitle, QStringLiteral("2회"));
    EXPECT_EQ(nested.totalPage, 3);
    EXPECT_FALSE(nested.savedTime);

    struct Case
    {
        const char *json;
        qsizetype episodes;
    };
    // In the flat form program and episode share one object. A non-zero itemID makes it an
    // episode; 0 or no itemID leaves the list empty, even if recommendation fields are present.
    const Case flat[] = {
        {R"({"progID":11003,"itemID":5,"title":"5회","bannerID":1,"bannerType":2})", 1},
        {R"({"progID":11003,"itemID":0})", 0},
        {R"({"progID":11003,"recommendID":4,"recommendType":1})", 0},
    };
    for (const Case &c : flat) {
        SCOPED_TRACE(c.json);
        const auto podcast = ModelPodcast::fromJson(jsonObject(c.json));
        EXPECT_EQ(podcast.progInfo.progID, 11003);
        // Must be an ASSERT, because the element access below is valid only if the size is right.
        ASSERT_EQ(podcast.itemList.size(), c.episodes);
        if (c.episodes) {
            EXPECT_EQ(podcast.itemList[0].itemID, 5);
        }
    }

    // Covers wrong shapes, wrong types and values out of range. 3000000000 is above the 32-bit
    // maximum of 2147483647, and 1e20 is beyond even a 64-bit integer.
    for (const char *bad : {R"({"progInfo":[]})", R"({"progInfo":{}})", R"({"progInfo":[1]})", R"({"itemList":[1]})",
                            R"({"TotalRecord":"25"})", R"({"bannerID":1.5})", R"({"savedTime":"1"})", R"({"itemID":"5"})",
                            R"({"TotalPage":3000000000})", R"({"playbackTime":1e20})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ModelPodcast::fromJson(jsonObject(bad)), JsonTypeError);
    }
}

TEST_F(PodcastRecords, TheStoredTextHoldsTheFirstEpisodeAndReadsBack)
{
    ModelPodcast podcast = ModelPodcast::fromJson(jsonObject(R"({"progInfo":[{"progID":11003,"progName":"뉴스 \"쇼\"",
        "cntSubscribe":10,"cntReply":2,"img":"a.jpg","desc":"줄\n바꿈"}],
        "itemList":[{"itemID":1,"itemOrder":3,"pubDate":20261214,"duration":13000,"title":"1회",
                     "streamUrl":"http://media.test/1.mp3","myLike":1},{"itemID":2},{"itemID":3}],"TotalPage":2})"));
    // Set by hand while playbackTime stays unset, so the stored text shows both forms: 95 for a
    // value and null for none.
    podcast.savedTime = 95;

    // Compared as exact text, so spacing and key order count: the outer level has spaces after
    // colons and commas, the inner objects have none. Of three episodes just the first is written,
    // and the page total is left out. The category 1 and the full picture addresses were filled in
    // while reading.
    const QString expected = QStringLiteral(
        R"({"progInfo": [{"progID":11003,"category":1,"progName":"뉴스 \"쇼\"","subTitle":"","cntSubscribe":10,)"
        R"("cntReply":2,"img":"http://podcast-img.test/img/a.jpg","thumb":"http://podcast-img.test/img/a.jpg",)"
        R"("desc":"줄\n바꿈"}], "itemList": [{"itemID":1,"itemOrder":3,"pubDate":20261214,"duration":13000,"cntLike":0,)"
        R"("cntShare":0,"cntReply":0,"regDate":"","itemTitle":"1회","subTitle":"","streamUrl":"http://media.test/1.mp3",)"
        R"("desc":"","myLike":1}], "savedTime": 95, "playbackTime": null})");
    const std::optional<QString> text = podcast.toString();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, expected);

    const std::optional<ModelPodcast> back = ModelPodcast::fromStoredText(*text);
    ASSERT_TRUE(back);
    // Holds because the stored picture addresses are already complete and do not get the prefix a
    // second time.
    EXPECT_EQ(back->progInfo, podcast.progInfo);
    ASSERT_EQ(back->itemList.size(), 1);
    EXPECT_EQ(back->itemList[0], podcast.itemList[0]);
    EXPECT_EQ(back->savedTime, 95);
    EXPECT_FALSE(back->playbackTime);
    EXPECT_FALSE(back->totalPage);
    // Writing the restored record gives the same text again, so repeated saving does not change
    // it.
    EXPECT_EQ(back->toString(), text);

    // Builds a podcast around one chosen episode, here the third, and leaves the optional times
    // and totals unset.
    const auto single = ModelPodcast::fromSinglePodcastItem(podcast.progInfo, podcast.itemList[2]);
    ASSERT_EQ(single.itemList.size(), 1);
    EXPECT_EQ(single.itemList[0].itemID, 3);
    EXPECT_FALSE(single.savedTime || single.playbackTime || single.totalPage);
}

TEST_F(PodcastRecords, APodcastWithoutAnEpisodeIsNeitherStoredNorRead)
{
    const auto empty = ModelPodcast::fromJson(jsonObject(R"({"progID":11003})"));
    EXPECT_FALSE(empty.toString());
    EXPECT_TRUE(log.contains(QStringLiteral("[ModelPodcast] a podcast without an episode is not stored: progID 11003")));

    // An empty episode list and a missing one are treated alike: no record is returned and one
    // message is logged for each, hence the count of 2 below.
    for (const char *stored : {R"({"progInfo": [{"progID":11003}], "itemList": [], "savedTime": 1, "playbackTime": 2})",
                               R"({"progInfo": [{"progID":11003}], "savedTime": 1, "playbackTime": 2})"}) {
        SCOPED_TRACE(stored);
        EXPECT_FALSE(ModelPodcast::fromStoredText(QString::fromUtf8(stored)));
    }
    EXPECT_EQ(log.count(QStringLiteral("a stored podcast without an episode is skipped: progID 11003")), 2);

    // Text that is not a JSON object is an error and throws, unlike the well-formed podcasts
    // above, which are skipped with an empty result.
    EXPECT_THROW(ModelPodcast::fromStoredText(QStringLiteral("{\"progInfo\": [")), JsonTypeError);
    EXPECT_THROW(ModelPodcast::fromStoredText(QStringLiteral("[]")), JsonTypeError);
}

} // namespace
