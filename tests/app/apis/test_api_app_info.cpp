/*
 * Checks two application endpoints, which both send a form content type: the information request
 * uses the fixture's user agent, the update request carries one built from the version it is
 * given.
 */
#include "app/apis/api_app_info.h"
#include "app/apis/api_get_info_update_exe.h"
#include "tests/app/apis/endpoint_test.h"

using testing_support::runTask;

namespace {

class AppInfoTest : public EndpointTest
{
};

TEST_F(AppInfoTest, TheApplicationInformationAsksForTheDesktop)
{
    answerAll(R"({"AppInfo":{"SeverState":1}})");
    APIAppInfo api;
    const auto response = runTask(api.getData());
    // ASSERT stops the test here, as the next check dereferences the value.
    ASSERT_TRUE(response.success);
    EXPECT_EQ(response.value->value("AppInfo").toObject().value("SeverState").toInt(), 1);
    const auto request = lastRequest();
    EXPECT_EQ(request.path, QStringLiteral("/50/01/AppInfo_Check.asp"));
    EXPECT_EQ(request.rawQuery, QByteArray("os=3"));
    EXPECT_TRUE(request.header("user-agent").startsWith("Rozizi/3/"));
    EXPECT_EQ(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
}

TEST_F(AppInfoTest, TheUpdateRequestSendsItsOwnUserAgentEvenWhenSignedIn)
{
    // The fixture's source reads this member when it is called, so the ordinary agent would end in
    // 1234; this request must still end in 0.
    userNo = 1234;
    answerAll(R"({"ExeUpdateInfo":{"ServerVer":"1.2.4"}})");
    APIGetInfoUpdateExe api;
    const auto response = runTask(api.getData(QStringLiteral("1.2.3")));
    ASSERT_TRUE(response.success);
    const auto request = lastRequest();
    EXPECT_EQ(request.path, QStringLiteral("/50/01/GetInfo_Update_Exe.asp"));
    EXPECT_TRUE(request.rawQuery.isEmpty());
    EXPECT_EQ(request.header("user-agent"), QByteArray("Rozizi/3/1.2.3/0"));
    EXPECT_EQ(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
}

} // namespace
