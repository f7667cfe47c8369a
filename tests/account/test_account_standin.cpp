// The account package against the stand-in's member service, as the application runs it.
#include "account/src/domain/usecase/usecase.h"
#include "account/src/presentation/presenter/state_certi_email.h"
#include "account/src/presentation/view/page_certi_email.h"
#include "account/src/presentation/view/page_find.h"
#include "account/src/presentation/view/page_find_result.h"
#include "account/src/presentation/view/page_leave.h"
#include "account/src/presentation/view/page_login.h"
#include "account/src/presentation/view/page_modify.h"
#include "account/src/presentation/view/page_reset_pass.h"
#include "account/vav_auth.h"
#include "platform/app_config.h"
#include "tests/account/account_test_fixture.h"
#include "tests/account/page_harness.h"
#include "tests/support/standin_process.h"

#include <QCheckBox>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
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
        // The directory is new and empty, so the config can be loaded only after start() has
        // returned. A failed start ends SetUp here, and gtest then skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(standin.start(QStringLiteral(DOD_STANDIN_BINARY), config, 10000));
        platform::setConfig(platform::AppConfig::loadFile(config));
        VAVAuthUsecase::resetForTesting();
    }
    void TearDown() override
    {
        // Both calls reach static state that outlives the fixture, so without them a signed-in
        // member or the log's secrets would carry over into the next test.
        VAVAuthUsecase::resetForTesting();
        DevLog::clearSecrets();
    }

    // Signs in through the login page; answers the message shown, "" when the page closed.
    QString logInThroughThePage(const QString &id, const QString &password)
    {
        // release() gives up the smart pointer's ownership, because open() takes a raw page. The
        // cast is unchecked and holds only as long as loginPage() makes a LoginPage.
        LoginPage *page = harness.open<LoginPage>([] { return static_cast<LoginPage *>(VAVAuthManager().loginPage({}).release()); });
        PageHarness::type(PageHarness::child<QLineEdit>(page, "idField"), id);
        PageHarness::type(PageHarness::child<QLineEdit>(page, "pwdField"), password);
        QTest::mouseClick(PageHarness::child<QPushButton>(page, "loginButton"), Qt::LeftButton);
        // A login ends in one of two ways: the page closes, or a dialog opens over it. The text
        // for neither differs from "", so a login that never ends cannot pass as a successful one.
        if (!harness.waitFor([&] { return harness.closed() || harness.dialog() != nullptr; }))
            return QStringLiteral("(no answer)");
        if (harness.closed())
            return QString();
        const QString message = harness.closeMessage();
        // A refused login leaves the page open. It is left here so that the next call starts with
        // a page of its own.
        page->back();
        harness.settle();
        return message;
    }

    static QUrl url(const QString &path) { return platform::AppConfig::join(platform::config().memberServiceOrigin, path); }

    // Members are destroyed in reverse order, which matters twice here: the harness goes before
    // the time it was built with, and the process goes before the directory that holds its config
    // file.
    QTemporaryDir dir;
    StandinProcess standin;
    DevLogCapture log;
    fakes::VirtualTime time;
    PageHarness harness{time};
};

TEST_F(AccountAgainstStandin, TheStartUpCheckTheDomesticCheckAndTheDemoLogin)
{
    // clang-format off
    const EntityInfoCheckEssential essential{.reqAppType = 1, .appVer = 100, .FCMToken = QString(), .devID = 0,
                                             .isReview = false, .userNoPC = std::nullopt};
    // clang-format on
    // A device without a stored member number is registered afresh.
    const VAVUserData device = runTask(VAVAuthManager().userInfoCheck(essential));
    EXPECT_EQ(device.Result, QStringLiteral("New"));
    EXPECT_TRUE(device.userID.isEmpty());
    EXPECT_NE(device.userNo, 0);

    VAVAuthUsecase &usecase = VAVAuthUsecase::instance();
    runTask(usecase.checkDomesticIP());
    EXPECT_EQ(usecase.isDomestic(), true);

    // The refused login comes first and comes back as a result, not as a failure. It must not keep
    // the next login from succeeding.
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
    // The output comes from another process and may lag behind. Waiting for the masked line first
    // shows that the lookup has been logged, so the check below for the plain key has something to
    // look at.
    ASSERT_TRUE(waitUntil([&] { return standin.output().contains("ipas_country_code?serviceKey=****"); }));
    EXPECT_FALSE(standin.output().contains(platform::config().ipLookupServiceKey.toUtf8()));
}

// Each refusal has its own message. The successful login stands last, so that closedWith holds its
// member record when the number is read.
TEST_F(AccountAgainstStandin, TheDemoAndTheRefusedAccountsSignInAsTheirResultsSay)
{
    EXPECT_EQ(logInThroughThePage(QStringLiteral("blocked"), QStringLiteral("blocked1234")),
              QStringLiteral("운영정책 위반으로 차단되었습니다. 로그인할 수 없습니다."));
    EXPECT_EQ(logInThroughThePage(QStringLiteral("newdevice"), QStringLiteral("device1234")),
              QStringLiteral("통신에 실패하였습니다. 앱을 완전히 종료하신 뒤 다시 시도하세요."));
    EXPECT_EQ(logInThroughThePage(QStringLiteral("demo"), QStringLiteral("wrong")),
              QStringLiteral("회원 정보를 찾을 수 없습니다. 로그인할 수 없습니다."));
    EXPECT_EQ(logInThroughThePage(QStringLiteral("demo"), QStringLiteral("demo1234")), QString());
    EXPECT_EQ(harness.closedWith->value().value<VAVUserData>().userNo, 10001);
}

TEST_F(AccountAgainstStandin, TheDemoMembersIDIsFoundByNameAndPhone)
{
    FindPage *page = harness.open<FindPage>([] { return new FindPage(FindMode::idDomestic); });
    // The name is typed with a space, while other tests give the name of this member as 홍길동. The
    // space must not prevent the match.
    PageHarness::type(PageHarness::child<QLineEdit>(page, "nameField"), QStringLiteral("홍 길동"));
    PageHarness::type(PageHarness::child<QLineEdit>(page, "phoneField"), QStringLiteral("01012345678"));
    QTest::mouseClick(PageHarness::child<QPushButton>(page, "submitButton"), Qt::LeftButton);
    ASSERT_TRUE(harness.waitFor([&] { return harness.top<FindResultPage>() != nullptr; }));
    EXPECT_EQ(harness.top<FindResultPage>()->userID(), QStringLiteral("demo"));
}

TEST_F(AccountAgainstStandin, AMemberWhoLeftIsGoneAndTheDeviceIsRegisteredAfresh)
{
    // LeavePage is built without arguments, so the member who leaves comes from the shared usecase
    // that this login has filled.
    ASSERT_EQ(logInThroughThePage(QStringLiteral("leaver"), QStringLiteral("leave1234")), QString());
    LeavePage *page = harness.open<LeavePage>([] { return new LeavePage; });
    QTest::mouseClick(PageHarness::child<QCheckBox>(page, "agreeCheck"), Qt::LeftButton);
    QTest::mouseClick(PageHarness::child<QPushButton>(page, "leaveButton"), Qt::LeftButton);
    harness.answer(true);
    EXPECT_EQ(harness.closeMessage(), QStringLiteral("정상적으로 탈퇴되었습니다."));
    ASSERT_TRUE(harness.waitFor([&] { return harness.closed(); }));
    // The page closes with a fresh device record instead of the member's: "New" and no ID, the
    // same as for a device without a stored number.
    const VAVUserData record = harness.closedWith->value().value<VAVUserData>();
    EXPECT_EQ(record.Result, QStringLiteral("New"));
    EXPECT_TRUE(record.userID.isEmpty());

    // The same ID and password worked at the start of the test. Their refusal shows that the
    // service itself has dropped the member, not just the application's state.
    EXPECT_EQ(logInThroughThePage(QStringLiteral("leaver"), QStringLiteral("leave1234")),
              QStringLiteral("회원 정보를 찾을 수 없습니다. 로그인할 수 없습니다."));
}

TEST_F(AccountAgainstStandin, AnEmailIsCertifiedOnceTheLinkOfItsMailIsOpened)
{
    ASSERT_EQ(logInThroughThePage(QStringLiteral("demo"), QStringLiteral("demo1234")), QString());
    CertiEmailPage *page = harness.open<CertiEmailPage>([] { return new CertiEmailPage; });
    const auto tap = [&](const char *name) { QTest::mouseClick(PageHarness::child<QPushButton>(page, name), Qt::LeftButton); };
    auto *field = PageHarness::child<QLineEdit>(page, "emailField");

    PageHarness::type(field, QStringLiteral("demo@example.com"));
    // The same button does two jobs. While the address is unchecked, a tap looks for duplicates;
    // once it is known to be free, the next tap sends the mail and the state becomes certiSended.
    tap("emailButton");
    EXPECT_EQ(harness.closeMessage(), QStringLiteral("이미 존재하는 이메일 입니다."));
    harness.settle(1000);
    field->selectAll();
    PageHarness::type(field, QStringLiteral("listener@example.org"));
    tap("emailButton");
    EXPECT_EQ(harness.closeMessage(), QStringLiteral("사용 가능한 이메일 입니다."));
    tap("emailButton");
    harness.closeMessage();
    ASSERT_EQ(page->presenter()->buttonState(), EmailButtonState::certiSended);
    tap("confirmButton");
    EXPECT_EQ(harness.closeMessage(), QStringLiteral("메일에서 인증버튼이 눌리지 않았습니다."));

    // The stand-in logs the mail's link instead of sending it.
    const QRegularExpression link(QStringLiteral("open (http://\\S+/standin/confirm-email\\?userNo=10001)"));
    QRegularExpressionMatch found;
    // The match is assigned inside the condition, so once the wait ends found holds the link taken
    // from the latest output.
    ASSERT_TRUE(harness.waitFor([&] { return (found = link.match(QString::fromUtf8(standin.output()))).hasMatch(); }));
    QNetworkAccessManager network;
    QNetworkReply *opened = network.get(QNetworkRequest(QUrl(found.captured(1))));
    ASSERT_TRUE(harness.waitFor([&] { return opened->isFinished(); }));
    EXPECT_EQ(opened->error(), QNetworkReply::NoError);
    opened->deleteLater();

    // Opening the link changes only what the service knows. The page learns of it by asking again,
    // which is why the button refused above is tapped a second time.
    tap("confirmButton");
    ASSERT_TRUE(harness.waitFor([&] { return page->presenter()->buttonState() == EmailButtonState::certiPassed; }));
    tap("nextButton");
    harness.settle();
    ASSERT_TRUE(harness.closed());
    EXPECT_EQ(harness.closedWith->value(), QVariant(true));
    EXPECT_EQ(VAVAuthUsecase::instance().certifiedEmail(), QStringLiteral("listener@example.org"));
}

TEST_F(AccountAgainstStandin, AChangedNicknameLastsForTheRun)
{
    ASSERT_EQ(logInThroughThePage(QStringLiteral("demo"), QStringLiteral("demo1234")), QString());
    ModifyPage *page = harness.open<ModifyPage>([] { return static_cast<ModifyPage *>(VAVAuthManager().modifyPage().release()); });
    auto *nickname = PageHarness::child<QLineEdit>(page, "dispNameField");
    // The current nickname has to be in the field before it is selected and replaced.
    ASSERT_TRUE(harness.waitFor([&] { return nickname->text() == QStringLiteral("데모청취자"); }));
    harness.settle();
    nickname->selectAll();
    PageHarness::type(nickname, QStringLiteral("새별명"));
    PageHarness::tap(page, "saveButton");
    EXPECT_EQ(harness.closeMessage(), QStringLiteral("회원정보가 수정되었습니다."));
    ASSERT_TRUE(harness.waitFor([&] { return harness.closed(); }));
    EXPECT_EQ(harness.closedWith->value().value<VAVUserData>().dispName, QStringLiteral("새별명"));
    // A new login asks the service again, so this name comes from there and not from the record
    // the page closed with.
    EXPECT_EQ(runTask(VAVAuthUsecase::instance().login(QStringLiteral("demo"), QStringLiteral("demo1234"))).dispName,
              QStringLiteral("새별명"));
}

TEST_F(AccountAgainstStandin, APasswordFoundByEmailIsResetForTheNextLogin)
{
    FindPage *find = harness.open<FindPage>([] { return new FindPage(FindMode::pwdForeign); });
    PageHarness::type(PageHarness::child<QLineEdit>(find, "idField"), QStringLiteral("demo"));
    PageHarness::type(PageHarness::child<QLineEdit>(find, "nameField"), QStringLiteral("홍길동"));
    PageHarness::type(PageHarness::child<QLineEdit>(find, "emailField"), QStringLiteral("demo@example.com"));
    PageHarness::tap(find, "submitButton");
    ASSERT_TRUE(harness.waitFor([&] { return harness.top<ResetPassPage>() != nullptr; }));
    ResetPassPage *reset = harness.top<ResetPassPage>();
    PageHarness::type(PageHarness::child<QLineEdit>(reset, "pwdField"), QStringLiteral("newpass12"));
    PageHarness::type(PageHarness::child<QLineEdit>(reset, "pwdConfirmField"), QStringLiteral("newpass12"));
    PageHarness::tap(reset, "resetButton");
    EXPECT_EQ(harness.closeMessage(), QStringLiteral("회원정보가 수정되었습니다."));
    ASSERT_TRUE(harness.waitFor([&] { return harness.closed(); }));

    VAVAuthUsecase &usecase = VAVAuthUsecase::instance();
    // The old password has to fail as well as the new one work; otherwise a reset that changed
    // nothing for the old one would go unnoticed.
    EXPECT_EQ(runTask(usecase.login(QStringLiteral("demo"), QStringLiteral("demo1234"))).Result, QStringLiteral("Mismatched"));
    EXPECT_EQ(runTask(usecase.login(QStringLiteral("demo"), QStringLiteral("newpass12"))).Result, QStringLiteral("SUC"));
    EXPECT_FALSE(standin.output().contains("newpass12"));
}

TEST_F(AccountAgainstStandin, TheVerificationPagesEndWithAResultTheAccountStateReads)
{
    QNetworkAccessManager network;
    // deleteLater() only schedules the deletion for the event loop, so the reply can still be read
    // on the next line. EXPECT is used because ASSERT needs a function that returns void.
    const auto fetch = [&](QNetworkReply *reply) {
        EXPECT_TRUE(harness.waitFor([&] { return reply->isFinished(); }));
        reply->deleteLater();
        return QString::fromUtf8(reply->readAll());
    };
    const QRegularExpression next(QStringLiteral("href=\"([^\"]+)\""));
    QNetworkRequest post(url(QStringLiteral("/mobile/sms.asp")));
    post.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    const QString start = fetch(network.post(post, QByteArray("appType=1&reqType=3&userNo=10001")));
    const auto linkOf = [&](const QString &page) { return url(QStringLiteral("/mobile/sms.asp")).resolved(QUrl(next.match(page).captured(1))); };
    const QString step = fetch(network.get(QNetworkRequest(linkOf(start))));
    const QString back = fetch(network.get(QNetworkRequest(linkOf(step))));
    // The dot does not match a line break here, so the result has to stand on one line between the
    // body tags. Otherwise the capture is empty and there is nothing to parse.
    const QString body = QRegularExpression(QStringLiteral("<body>(.*)</body>")).match(back).captured(1);
    const std::optional<EntityKmcResponse> result = VAVAuthUsecase::instance().parseKmcResponse(body);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->userNo, 10001);
    EXPECT_EQ(result->userName, QStringLiteral("홍길동"));
    // checkExistDI() takes no argument: it uses the identity that parseKmcResponse() has just
    // kept, so the order of the two calls matters.
    EXPECT_EQ(runTask(VAVAuthUsecase::instance().checkExistDI()).userNo, 10001);
}

} // namespace
