/*
 * Runs the advertising endpoints against the fixture's fake server and checks both the request
 * sent and the records read. The five list endpoints share one table: each row holds the path,
 * query, list key and default time, and a call that writes its records back as JSON, so two tests
 * can loop over differing record types. The reply has to be set before the call is made. The click
 * report has a test of its own.
 */
#include "app/apis/api_info_cache_adver_banner.h"
#include "app/apis/api_info_cache_adver_intro_image.h"
#include "app/apis/api_info_cache_adver_intro_video.h"
#include "app/apis/api_info_cache_adver_main_audio.h"
#include "app/apis/api_info_cache_adver_term_sub_banner.h"
#include "app/apis/api_reg_adver_action.h"
#include "tests/app/apis/endpoint_test.h"

#include <functional>

using testing_support::runTask;

namespace {

class AdvertisingTest : public EndpointTest
{
};

// Every list of the advertising server, read through its getList.
struct ListCase
{
    const char *name;
    const char *path;
    const char *query;
    const char *key;
    int defaultTime;
    std::function<QList<QJsonObject>()> getList; // the records, written back
};

// Binds an endpoint class and its arguments into one callable, with the records turned to JSON so
// that the rows share a signature.
template<typename Api, typename... Args>
std::function<QList<QJsonObject>()> listOf(Args... args)
{
    // The arguments are copied, because the callable runs after listOf has returned.
    return [=] {
        Api api;
        QList<QJsonObject> out;
        for (const auto &record : runTask(api.getList(args...)))
            out.append(record.toJson());
        return out;
    };
}

// Built on the first call and shared by reference, so a row added here is run by both list tests.
const QList<ListCase> &listCases()
{
    static const QList<ListCase> cases{
        {"banner", "/InfoCache_Adver_Banner.asp", "adverType=10", "Banner", 5, listOf<APIInfoCacheAdverBanner>(10)},
        {"sub banner", "/InfoCache_Adver_Term_SubBanner.asp", "ch=2", "SubBanner", 5, listOf<APIInfoCacheAdverTermSubBanner>(2)},
        {"main audio", "/InfoCache_Adver_Main_Audio.asp", "", "MainAudio", 0, listOf<APIInfoCacheAdverMainAudio>()},
        {"intro video", "/InfoCache_Adver_Intro_Video.asp", "", "IntroVideo", 0, listOf<APIInfoCacheAdverIntroVideo>()},
        {"intro image", "/InfoCache_Adver_Intro_Image.asp", "", "IntroImage", 0, listOf<APIInfoCacheAdverIntroImage>()},
    };
    return cases;
}

TEST_F(AdvertisingTest, ListsAreReadFromTheirKeyWithTheirDefaultTime)
{
    for (const ListCase &c : listCases()) {
        SCOPED_TRACE(c.name);
        // The Other list is a decoy whose record must not show up in the result. The second record
        // has a null title and lacks the rest, to bring out the defaults.
        const QByteArray body = QByteArray(R"({")") + c.key
                                + R"(":[{"AdverID":77,"TITLE":"겨울 특집","AdverURL":"http://ad.test/a.png","LinkURL":"goto:?screen=event","Time":8},)"
                                  R"({"AdverID":78,"TITLE":null}],"Other":[{"AdverID":1}]})";
        answerAll(fakes::FakeReply::json(body));
        const QList<QJsonObject> list = c.getList();

        const auto request = lastRequest();
        EXPECT_EQ(request.path, QString::fromLatin1(c.path));
        EXPECT_EQ(request.rawQuery, QByteArray(c.query));
        ASSERT_EQ(list.size(), 2);
        EXPECT_EQ(list[0], obj(R"({"AdverID":77,"TITLE":"겨울 특집","AdverURL":"http://ad.test/a.png",)"
                               R"("LinkURL":"goto:?screen=event","Time":8})"));
        // A null or missing text reads as empty, and a missing Time as the row's default: 5 for
        // the banner, 0 for the main audio.
        EXPECT_EQ(list[1], (QJsonObject{{"AdverID", 78}, {"TITLE", ""}, {"AdverURL", ""}, {"LinkURL", ""}, {"Time", c.defaultTime}}));
    }
}

TEST_F(AdvertisingTest, FailedCallsAndMissingListsGiveEmptyListsAndBadElementsFail)
{
    // body: the reply with %1 for the endpoint's list key; none for a failed call.
    struct Reply
    {
        const char *name;
        const char *body;
        bool throws;
    };
    const Reply replies[] = {
        {"failed call", nullptr, false},
        {"no list key", R"({"Result":"SUC"})", false},
        {"null list", R"({"%1":null})", false},
        {"empty list", R"({"%1":[]})", false},
        {"element not an object", R"({"%1":[{"AdverID":1},2]})", true},
        {"text for an integer", R"({"%1":[{"AdverID":"77"}]})", true},
        {"fraction for an integer", R"({"%1":[{"Time":1.5}]})", true},
        {"number for a text", R"({"%1":[{"AdverURL":3}]})", true},
    };
    for (const Reply &reply : replies) {
        for (const ListCase &c : listCases()) {
            SCOPED_TRACE(std::string(reply.name) + " / " + c.name);
            if (reply.body)
                answerAll(fakes::FakeReply::json(QString::fromLatin1(reply.body).arg(QLatin1String(c.key)).toUtf8()));
            else
                failAll();
            // One bad element fails the whole list, even after a good one. A failed call gives an
            // empty list instead, so the result alone does not tell it from a list without
            // records.
            if (reply.throws)
                EXPECT_THROW(c.getList(), JsonTypeError);
            else
                EXPECT_TRUE(c.getList().isEmpty());
        }
    }
}

TEST_F(AdvertisingTest, AClickReportSendsItsParametersInOrder)
{
    answerAll(R"({"Result":"SUC"})");
    APIRegAdverAction api;
    const auto response = runTask(api.getData(1, 77, 1234));
    EXPECT_TRUE(response.success);
    const auto request = lastRequest();
    EXPECT_EQ(request.path, QStringLiteral("/Reg_AdverAction.asp"));
    // The raw bytes pin the order too: the user number goes first although it is the last
    // argument.
    EXPECT_EQ(request.rawQuery, QByteArray("userNo=1234&adverID=77&appType=1&deviceType=3&action=1"));
}

} // namespace
