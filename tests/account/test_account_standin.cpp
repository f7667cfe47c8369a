// The account package against the stand-in's member service, as the application runs it.
#include "account/src/domain/usecase/usecase.h"
#include "account/vav_auth.h"
#include "platform/app_config.h"
#include "tests/account/account_test_fixture.h"
#include "tests/support/standin_process.h"

#include <QTemporaryDir>

using namespace account_testing;
using namespace testing_support;
using namespace vav_auth;

namespace {

class AccountAgainstStandin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString config = dir.filePath(QStringLiteral("standin.json"));
        ASSERT_TRUE(standin.start(QStringLiteral(DOD_STANDIN_BINARY), config, 10000));
        platform::setConfig(platform::AppConfig::loadFile(config));
        VAVAuthUsecase::resetForTesting();
    }
    void TearDown() override
    {
        VAVAuthUsecase::resetForTesting();
        DevLog::clearSecrets();
    }

    QTemporaryDir dir;
    StandinProcess standin;
    DevLogCapture log;
};

TEST_F(AccountAgainstStandin, TheStartUpCheckTheDomesticCheckAndTheDemoLogin)
{
    const EntityInfoCheckEssential essential{.reqAppType = 1, .appVer = 100, .FCMToken = QString(), .devID = 0,
                                             .isReview = false, .userNoPC = std::nullopt};
    const VAVUserData device = runTask(VAVAuthManager().userInfoCheck(essential));
    EXPECT_EQ(device.Result, QStringLiteral("SUC"));
    EXPECT_TRUE(device.userID.isEmpty());
    EXPECT_NE(device.userNo, 0);

    VAVAuthUsecase &usecase = VAVAuthUsecase::instance();
    runTask(usecase.checkDomesticIP());
    EXPECT_EQ(usecase.isDomestic(), true);

    EXPECT_EQ(runTask(usecase.login(QStringLiteral("demo"), QStringLiteral("wrong"))).Result, QStringLiteral("Mismatched"));
    const VAVUserData member = runTask(usecase.login(QStringLiteral("demo"), QStringLiteral("demo1234")));
    EXPECT_EQ(member.Result, QStringLiteral("SUC"));
    EXPECT_EQ(member.userID, QStringLiteral("demo"));

    // A restart with the stored member number gets the member back.
    auto stored = essential;
    stored.userNoPC = member.userNo;
    EXPECT_EQ(runTask(VAVAuthManager().userInfoCheck(stored)).userID, QStringLiteral("demo"));

    for (const QString &line : log.lines)
        EXPECT_FALSE(line.contains(QStringLiteral("demo1234")) || line.contains(platform::config().ipLookupServiceKey));
    ASSERT_TRUE(waitUntil([&] { return standin.output().contains("ipas_country_code?serviceKey=****"); }));
    EXPECT_FALSE(standin.output().contains(platform::config().ipLookupServiceKey.toUtf8()));
}

} // namespace
