/*
 * Runs the account repository against a local fake server and checks both directions: the exact
 * form or query it sends, and what it makes of the reply. The table tests give the server a reply
 * for a path, run one operation, compare the recorded request, and then swap in a broken reply to
 * see the failure text. Most operations take their result out of a named envelope object, while a
 * few return the whole reply. The route has to be set before the operation starts, and the
 * recorded requests are cleared for each row so that the first one belongs to it. The timeout test
 * moves a virtual clock and does not really wait.
 */
#include "account/src/data/model/model_user_response.h"
#include "account/src/data/repository/repository_impl.h"
#include "tests/account/account_test_fixture.h"

#include <functional>

using namespace account_testing;
using namespace testing_support;
using namespace vav_auth;
using fakes::FakeReply;

namespace {

class AccountRepositoryTest : public AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        // The repository is built from the platform configuration, so it is created only after the
        // base SetUp has run. The optional makes this late construction possible.
        repository.emplace(platform::config());
    }

    std::optional<VAVAuthRepositoryImpl> repository;
};

TEST_F(AccountRepositoryTest, MemberRecordOperationsSendTheirFormsAndReadTheRecord)
{
    using Call = std::function<QCoro::Task<VAVUserData>(VAVAuthRepository &)>;
    EntityInfoCheckQueryFull check;
    check.regApp = 1;
    check.reqAppType = 1;
    check.deviceType = 3;
    check.osVer = QStringLiteral("10");
    check.appVer = 100;
    // The space is there to show the form encoding: "tok en" has to arrive as tok+en.
    check.FCMToken = QStringLiteral("tok en");
    check.deviceName = QStringLiteral("desktop-windows");
    auto checkWithPc = check;
    checkWithPc.userNoPC = 4321;
    EntityLoginQueryFull login;
    login.userNo = 900001;
    login.userID = QStringLiteral("demo");
    // Covers the characters that are easily sent wrongly. The space becomes +, so a real plus has
    // to become %2B or it would be read as a space, and the result is p%40ss+word%2B.
    login.userPWD = QStringLiteral("p@ss word+");
    login.devID = 5001;
    login.osVer = QStringLiteral("10");
    login.reqAppType = 1;
    login.appVer = 100;
    login.deviceType = 3;
    login.deviceName = QStringLiteral("desktop-windows");

    struct Case
    {
        const char *name;
        Call call;
        QString path;
        QString envelope;
        QByteArray body;
    };
    // The two check rows differ only in the stored member: with 4321 the pair userNo_PC follows
    // regApp, and without it the name is not sent at all. A field that is merely empty or zero is
    // still sent, as FCMToken= and devID=0 show.
    const Case cases[] = {
        {"check without stored member", [check](VAVAuthRepository &r) { return r.userInfoCheck(check); },
         "/UserInfo_01_Check2.asp", "UserInfo_Check",
         "regApp=1&deviceType=3&osVer=10&appVer=100&devID=0&FCMToken=tok+en&reqAppType=1&deviceName=desktop-windows"},
        {"check with stored member", [checkWithPc](VAVAuthRepository &r) { return r.userInfoCheck(checkWithPc); },
         "/UserInfo_01_Check2.asp", "UserInfo_Check",
         "regApp=1&userNo_PC=4321&deviceType=3&osVer=10&appVer=100&devID=0&FCMToken=tok+en&reqAppType=1&deviceName=desktop-windows"},
        {"login", [login](VAVAuthRepository &r) { return r.login(login); }, "/UserInfo_06_Login2.asp", "UserInfo_Login",
         "userNo=900001&userID=demo&userPWD=p%40ss+word%2B&devID=5001&FCMToken=&osVer=10&appType=1&appVer=100&deviceType=3&deviceName=desktop-windows"},
        {"re-read after a change", [](VAVAuthRepository &r) { return r.findForModify(1, 10001); }, "/UserInfo_16_Find2.asp",
         "UserInfo_Find", "userNo=10001&reqAppType=1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.route(c.path, FakeReply::json(jsonText(QJsonObject{{c.envelope, memberRecord()}}), 200));
        const VAVUserData user = runTask(c.call(*repository));
        // The expected record goes through the same reply model, so this shows that the envelope
        // was opened and the record passed on. Single fields are covered by the record tests.
        EXPECT_EQ(user, ModelUserResponse::fromJson(memberRecord()).translate());
        // Asserted, because first() on an empty list would end the run instead of failing this
        // test.
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests().first().body, c.body);

        // Without the envelope, or with a record that lacks a required key, nothing is read.
        server.route(c.path, FakeReply::json(jsonText(memberRecord())));
        EXPECT_EQ(failureOf(c.call(*repository)), QStringLiteral("FormatException: 통신후 데이터 처리 실패."));
        // A record that lacks userGrade reaches the caller with the same message as a missing
        // envelope, so callers cannot tell the two apart by the text.
        server.route(c.path, FakeReply::json(jsonText(QJsonObject{{c.envelope, memberRecord({}, {"userGrade"})}})));
        EXPECT_EQ(failureOf(c.call(*repository)), QStringLiteral("FormatException: 통신후 데이터 처리 실패."));
    }
    // The login row sent this password, so the log by now would contain it if forms were written
    // there.
    expectNoSecretLogged(QStringLiteral("p@ss"));
}

TEST_F(AccountRepositoryTest, MapOperationsSendTheirFormsAndReturnTheEnvelopeOrTheWholeReply)
{
    using Call = std::function<QCoro::Task<QJsonObject>(VAVAuthRepository &)>;
    EntityModifyQuery change = nicknameChange(QStringLiteral("새 별명"));
    change.resiZone = 9;

    struct Case
    {
        const char *name;
        Call call;
        QString path;
        QString envelope; // empty: the whole reply is the result
        QByteArray body;
    };
    // Non-ASCII text is sent as percent-encoded UTF-8, so the single syllable 새 becomes %EC%83%88.
    // Parameter names also differ between operations: the address is eMail, userEmail or email
    // depending on the path, so they cannot be unified.
    const Case cases[] = {
        {"leave", [](VAVAuthRepository &r) { return r.leave(10001); }, "/UserInfo_11_Leave.asp", "", "userNo=10001"},
        {"modify", [change](VAVAuthRepository &r) { return r.modify(change); }, "/UserInfo_09_Modify.asp", "UserInfo_Modify",
         "userNo=10001&userID=demo&dispName=%EC%83%88+%EB%B3%84%EB%AA%85&resiZone=9&reqAppType=1"},
        {"find ID by e-mail", [](VAVAuthRepository &r) { return r.findIDbyEmail("홍길동", "a+b@c.kr"); },
         "/UserInfo_13_Find_ID_ByEmail.asp", "UserInfo_FindID_ByEmail",
         "userName=%ED%99%8D%EA%B8%B8%EB%8F%99&userEmail=a%2Bb%40c.kr"},
        {"find ID by phone", [](VAVAuthRepository &r) { return r.findIDbyPhone("Kim", "01012345678"); },
         "/UserInfo_12_Find_ID_ByPhone.asp", "UserInfo_FindID_ByPhone", "userName=Kim&userPhone=01012345678"},
        {"e-mail duplicate check", [](VAVAuthRepository &r) { return r.emailDupCheck("a@b.kr"); },
         "/UserInfo_03_Email_DupCheck.asp", "UserInfo_Email_DupCheck", "eMail=a%40b.kr"},
        {"certification mail", [](VAVAuthRepository &r) { return r.sendEmailCert(EntityCertiEmailQuery{10001, 1, "a@b.kr"}); },
         "/mobile/send_email.asp", "", "userNo=10001&appType=1&email=a%40b.kr"},
        {"certification check", [](VAVAuthRepository &r) { return r.emailCertCheck(10001); },
         "/UserInfo_05_Check_UserCert.asp", "UserInfo_Check_UserCert", "userNo=10001"},
        {"find ID by identity number", [](VAVAuthRepository &r) { return r.findIDbyUserDI("d/i="); },
         "/UserInfo_13_Find_ID_ByUserDI.asp", "UserInfo_FindID_ByUserDI", "userDI=d%2Fi%3D"},
        {"password lookup", [](VAVAuthRepository &r) { return r.findPassbyEmail(EntityFindPwdByEmailQuery{"demo", "Kim", "a@b.kr"}); },
         "/UserInfo_15_Check_UserNo_ByEmail.asp", "UserInfo_UserNo_ByEmail", "userID=demo&userName=Kim&userEmail=a%40b.kr"},
        {"store identity numbers", [](VAVAuthRepository &r) { return r.updateUserDI("10001", "di", "ci"); },
         "/UserInfo_15_Update_UserDI.asp", "UserInfo_Update_UserDI", "userNo=10001&userDI=di&userCI=ci"},
        {"password reset", [](VAVAuthRepository &r) { return r.resetPass(EntityResetPwdQuery{10001, "demo", "new pw"}); },
         "/userinfo_10_resetPWD.asp", "UserInfo_ResetPWD", "userNo=10001&userID=demo&userPWD=new+pw"},
        {"ID duplicate check", [](VAVAuthRepository &r) { return r.idDupCheck("demo"); },
         "/UserInfo_02_UserID_DupCheck.asp", "UserInfo_UserID_DupCheck", "userID=demo"},
    };
    const QJsonObject content{{"Result", "SUC"}, {"userID", "demo"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        // For operations without an envelope the reply still contains a nested object, which must
        // come back unopened beside Result. For the others the additional key extra must be
        // dropped, leaving only the content.
        const QJsonObject reply = c.envelope.isEmpty() ? QJsonObject{{"UserInfo_Leave", content}, {"Result", "SUC"}}
                                                       : QJsonObject{{c.envelope, content}, {"extra", 1}};
        server.route(c.path, FakeReply::json(jsonText(reply)));
        EXPECT_EQ(runTask(c.call(*repository)), c.envelope.isEmpty() ? reply : content);
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests().first().method, QStringLiteral("POST"));
        EXPECT_EQ(server.requests().first().body, c.body);
        // A missing envelope can only be an error where one is expected. Operations that return
        // the whole reply have no such case.
        if (!c.envelope.isEmpty()) {
            server.route(c.path, FakeReply::json(jsonText(content)));
            EXPECT_EQ(failureOf(c.call(*repository)), QStringLiteral("FormatException: 통신후 데이터 처리 실패."));
        }
    }
    // The new password is looked for both as typed and in its form-encoded spelling, since a
    // logged request body would contain only the second.
    expectNoSecretLogged(QStringLiteral("new pw"));
    expectNoSecretLogged(QStringLiteral("new+pw"));
}

TEST_F(AccountRepositoryTest, TheCertificationMailWaitsTenSecondsPerWait)
{
    server.route(QStringLiteral("/mobile/send_email.asp"), FakeReply::never());
    auto task = repository->sendEmailCert(EntityCertiEmailQuery{10001, 1, QStringLiteral("a@b.kr")});
    // The request has to reach the server before the clock is moved, otherwise the time could pass
    // before the wait has begun.
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));
    // The task is still pending after 29999 and fails with the next step, so the limit is exactly
    // 30000 ms. With ten seconds for each wait, that makes three waits.
    time.advance(29999);
    EXPECT_FALSE(task.isReady());
    time.advance(1);
    // Only the beginning of the message is compared, and the task is moved because it is consumed
    // here.
    EXPECT_TRUE(failureOf(std::move(task)).startsWith(QStringLiteral("Exception: 통신 허용시간 초과.")));
}

TEST_F(AccountRepositoryTest, TheCountryLookupIsAGetWithTheKeyInTheQuery)
{
    const QJsonObject whois{{"query", "203.0.113.7"}, {"queryType", "IPv4"}, {"registry", "APNIC"}, {"countryCode", "KR"}};
    // The result lies two levels down, under response and then whois, unlike the single envelope
    // of the other operations.
    server.route(kWhoisPath, FakeReply::json(jsonText(QJsonObject{{"response", QJsonObject{{"whois", whois}}}})));
    const EntityIPCheckResponse response = runTask(repository->checkWhoisIP(QStringLiteral("203.0.113.7")));
    EXPECT_EQ(response.countryCode, QStringLiteral("KR"));

    const auto request = server.requests().first();
    EXPECT_EQ(request.method, QStringLiteral("GET"));
    EXPECT_EQ(request.queryKeys(), QStringList({"serviceKey", "answer", "query"}));
    EXPECT_EQ(request.queryValue(QStringLiteral("serviceKey")), kServiceKey);
    // The decoded value above cannot show how the key was escaped, so the raw query is checked
    // too. A bare + in a query is commonly read as a space, which would change the key on arrival.
    EXPECT_TRUE(request.rawQuery.startsWith("serviceKey=%2B%2F%2B%2F"));
    EXPECT_TRUE(request.rawQuery.contains("%3D%3D&answer=json&query=203.0.113.7"));

    // This reply has the outer response object but no whois in it, so it is well-formed JSON that
    // still has to fail as unreadable.
    server.route(kWhoisPath, FakeReply::json(R"({"response":{"result":{"code":"99"}}})"));
    EXPECT_EQ(failureOf(repository->checkWhoisIP(QStringLiteral("203.0.113.7"))),
              QStringLiteral("FormatException: 통신후 데이터 처리 실패."));
    expectNoSecretLogged();
}

TEST_F(AccountRepositoryTest, AnIdentityCheckWithoutAUsableResultStillReads)
{
    const QString path = QStringLiteral("/UserInfo_15_Exist_UserDI.asp");
    // The envelope holds no Result at all. The reply is still accepted with NeedParam in its
    // place, and userNo 7 is kept, so a caller has to look at result before relying on the member
    // number.
    server.route(path, FakeReply::json(R"({"UserInfo_Exist_UserDI":{"userNo":7,"userID":"demo"}})"));
    const EntityExistDIResponse response = runTask(repository->checkExistDI(QStringLiteral("di"), QStringLiteral("ci")));
    EXPECT_EQ(response.result, DICheckResultEnum::NeedParam);
    EXPECT_EQ(response.userNo, 7);
    EXPECT_EQ(server.requests().first().body, QByteArray("userDI=di&userCI=ci"));
}

} // namespace
