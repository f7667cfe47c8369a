/*
 * Checks the per-channel cache calls, which share a base class and differ in the path they ask
 * for. Through getData a failed request comes back inside the response, with success false and an
 * error type. The poll count's getModel instead turns the reply into a poll and throws when the
 * request fails or the JSON has the wrong shape.
 */
#include "app/apis/api_info_cache_new.h"
#include "app/apis/api_info_cache_onair_song.h"
#include "app/apis/api_info_cache_poll.h"
#include "app/apis/api_info_cache_poll_count.h"
#include "app/apis/api_info_cache_visible_radio.h"
#include "testkit/fake_time.h"
#include "tests/app/apis/endpoint_test.h"

#include <functional>
#include <memory>

using testing_support::runTask;
using testing_support::waitUntil;

namespace {

class InfoCacheTest : public EndpointTest
{
};

TEST_F(InfoCacheTest, EachCacheIsAskedForByChannelAndAFailureStaysInTheResponse)
{
    struct Case
    {
        const char *path;
        // A factory returning the base pointer lets one loop drive all five classes through the
        // same interface.
        std::function<std::unique_ptr<APIInfoCacheByChannel>()> make;
    };
    const Case cases[] = {
        {"/50/01/InfoCache_OnAirSong.asp", [] { return std::make_unique<APIInfoCacheOnAirSong>(); }},
        {"/50/01/InfoCache_VisibleRadio.asp", [] { return std::make_unique<APIInfoCacheVisibleRadio>(); }},
        {"/50/01/InfoCache_Poll.asp", [] { return std::make_unique<APIInfoCachePoll>(); }},
        {"/50/01/InfoCache_New.asp", [] { return std::make_unique<APIInfoCacheNew>(); }},
        {"/50/04/InfoCache_Poll_Count.asp", [] { return std::make_unique<APIInfoCachePollCount>(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        answerAll(R"({"CH":2,"Title":"눈"})");
        auto api = c.make();
        const auto response = runTask(api->getData(2, 1));
        EXPECT_TRUE(response.success);
        EXPECT_EQ(response.value, obj(R"({"CH":2,"Title":"눈"})"));
        EXPECT_EQ(lastRequest().path, QString::fromLatin1(c.path));
        // The raw query is compared whole, so the second argument of getData(2, 1) must not show
        // up in it.
        EXPECT_EQ(lastRequest().rawQuery, QByteArray("ch=2"));

        failAll();
        const auto failed = runTask(api->getData(0));
        EXPECT_FALSE(failed.success);
        EXPECT_EQ(failed.errorType, APIErrorType::httpError);
        // Channel 0 is sent like any other value, not left out as if unset.
        EXPECT_EQ(lastRequest().rawQuery, QByteArray("ch=0"));
    }
}

TEST_F(InfoCacheTest, PollCountReadsThePollAndFailsWhenTheCallFails)
{
    // The reply's names differ from the model's: poll_ID 55 becomes eventID, pollTitle becomes
    // eventTitle, and Cnt_1 becomes countItem1. The absent item3 reads as empty.
    answerAll(R"({"CH":1,"PID":1003,"poll_ID":55,"pollTitle":"오늘 점심은?","item1":"국밥","item2":"냉면","Cnt_1":12,"Cnt_2":30})");
    APIInfoCachePollCount api;
    const ModelPoll poll = runTask(api.getModel(1));
    EXPECT_EQ(lastRequest().rawQuery, QByteArray("ch=1"));
    EXPECT_EQ(poll.eventID, 55);
    EXPECT_EQ(poll.eventTitle, QStringLiteral("오늘 점심은?"));
    EXPECT_EQ(poll.countItem1, 12);
    EXPECT_EQ(poll.countItem2, 30);
    EXPECT_EQ(poll.item3, QString());

    answerAll(R"({"Cnt_1":"12"})");
    EXPECT_THROW(runTask(api.getModel(1)), JsonTypeError);
    // Valid JSON of the wrong kind, an array where an object is needed, has its own exception,
    // apart from a wrongly typed field.
    answerAll("[]");
    EXPECT_THROW(runTask(api.getModel(1)), JsonKindError);

    // After a time-out there is no poll to give, not even an empty one.
    fakes::VirtualTime time;
    answerAll(fakes::FakeReply::never());
    // Earlier calls in this test have already been recorded, so the wait below looks for one more
    // request than this count, not for a total of one.
    const auto before = server.requests().size();
    auto task = api.getModel(1);
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == before + 1; }));
    time.advance(5000);
    // Catching by hand, rather than with EXPECT_THROW, gives access to the error type, which tells
    // a time-out from an HTTP error.
    try {
        runTask(std::move(task));
        ADD_FAILURE() << "a poll was produced";
    } catch (const APIRequestFailed &e) {
        EXPECT_EQ(e.errorType(), APIErrorType::timeout);
    }
}

} // namespace
