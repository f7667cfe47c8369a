// The account package against the stand-in's member service, as the application runs it.
#include "account/src/domain/usecase/usecase.h"
#include "account/vav_auth.h"
#include "platform/app_config.h"
#include "tests/account/account_test_fixture.h"

#include <QProcess>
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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        standin.setProcessEnvironment(env);
        const QString config = dir.filePath(QStringLiteral("standin.json"));
        standin.start(QStringLiteral(DOD_STANDIN_BINARY), {QStringLiteral("--write-config"), config});
        QByteArray out;
        ASSERT_TRUE(waitUntil([&] { return out.append(standin.readAllStandardOutput()).contains("standin: ready"); }, 10000));
        platform::setConfig(platform::AppConfig::loadFile(config));
        VAVAuthUsecase::resetForTesting();
    }
    void TearDown() override
    {
        VAVAuthUsecase::resetForTesting();
        DevLog::clearSecrets();
        standin.kill();
        standin.waitForFinished(5000);
    }

    QTemporaryDir dir;
    QProcess standin;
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
    QByteArray requestLog;
    ASSERT_TRUE(waitUntil([&] { return requestLog.append(standin.readAllStandardOutput()).contains("ipas_country_code?serviceKey=****"); }));
    EXPECT_FALSE(requestLog.contains(platform::config().ipLookupServiceKey.toUtf8()));
}

} // namespace
