/*
 * Runs the account usecase against scripted replies from a fake server and checks three things:
 * the form fields it sends, the state it keeps and the result or failure it reports. Helpers first
 * bring the one shared usecase into a known state, such as a checked device, a verified identity
 * or a decided country. A test then runs a task and reads the recorded requests and the captured
 * log. The login query, the verified identity and the country verdict persist from call to call,
 * so the order of steps within a test matters. Loops over cases that depend on this state reset
 * the usecase before each case. Time is virtual, so timeouts and pauses pass without real waiting.
 */
#include "account/src/core/api_base.h"
#include "account/vav_auth.h"
#include "tests/account/account_test_fixture.h"

#include <QSysInfo>
#include <QWidget>

#include <deque>
#include <memory>

using namespace account_testing;
using namespace testing_support;
using namespace vav_auth;
using fakes::FakeReply;

namespace {

const QString kIpPath = QStringLiteral("/mobile/get_client_ip.asp");
// Sent as the FCMToken of the start-up check. The log is later searched for this exact text, which
// must not appear there.
constexpr char kMacAddress[] = "02:42:ac:11:00:02";

// Replies carry their record under a name of their own: envelope("UserInfo_Check", r) gives
// {"UserInfo_Check": r}.
QJsonObject envelope(const QString &key, const QJsonObject &content)
{
    return QJsonObject{{key, content}};
}

// The country code sits two objects deep, in response and then whois. The other fields stay the
// same in each reply, so the code alone decides the verdict.
QJsonObject whoisReply(const QString &countryCode)
{
    return QJsonObject{{"response", QJsonObject{{"whois", QJsonObject{{"query", "203.0.113.7"},
                                                                      {"queryType", "IPv4"},
                                                                      {"registry", "APNIC"},
                                                                      {"countryCode", countryCode}}}}}};
}

// The device before anybody signs in: a non-member number and a device number.
const QJsonObject kDeviceRecord = memberRecord({{"userNo", 900001}, {"userID", ""}, {"userDeviceID", 5001}});

// Adds steps that bring the shared usecase into a known state. A step replaces the routes it needs
// and leaves them in place, so a later step or test line can override them.
class AccountUsecaseTest : public AccountTest
{
protected:
    VAVAuthUsecase &usecase() { return VAVAuthUsecase::instance(); }

    // Replies given in turn; the last one repeats.
    void script(const QString &path, std::deque<FakeReply> replies)
    {
        // The server keeps the handler after script() has returned, so the queue is shared with it
        // rather than local. The last reply is never removed: {busy, address} answers busy once
        // and then address from there on. At least one reply must be given, because front() on an
        // empty queue is undefined.
        auto queue = std::make_shared<std::deque<FakeReply>>(std::move(replies));
        server.route(path, [queue](const fakes::RecordedRequest &) {
            const FakeReply reply = queue->front();
            if (queue->size() > 1)
                queue->pop_front();
            return reply;
        });
    }

    // Afterwards the usecase holds member number 900001, device number 5001 and the review flag.
    // Without an argument the check runs as on a device that has no stored number. It goes through
    // a temporary VAVAuthManager, which works because the state lives in the shared usecase.
    void checkDevice(std::optional<int> storedUserNo = std::nullopt)
    {
        server.route(kCheckPath, FakeReply::json(jsonText(envelope("UserInfo_Check", kDeviceRecord))));
        runTask(VAVAuthManager().userInfoCheck(EntityInfoCheckEssential{
            .reqAppType = 1, .appVer = 100, .FCMToken = QString::fromLatin1(kMacAddress), .devID = 0, .isReview = true, .userNoPC = storedUserNo}));
    }

    // Leaves the usecase holding a verified identity for member 10001 with the userDI DI-1. The
    // ASSERT ends only this helper when it fails; the calling test goes on.
    void verifyIdentity()
    {
        // clang-format off
        const QJsonObject kmc{{"userNo", 10001},  {"birthYear", 1985}, {"birthMonth", 4},     {"birthDay", 3},       {"gender", 2},
                              {"carrier", "KT"}, {"userName", "김철수"}, {"phoneNo", "01099998888"}, {"userDI", "DI-1"}, {"userCI", "CI-1"}};
        // clang-format on
        ASSERT_TRUE(usecase().parseKmcResponse(QString::fromUtf8(jsonText(QJsonObject{{"Result", "SUC"}, {"KMCInfo", kmc}}))));
    }

    // Runs a full check in which both requests succeed at once, so "KR" leaves the verdict
    // domestic and "US" leaves it abroad. The verdict holds until another check succeeds or the
    // usecase is reset.
    void decideCountry(const QString &countryCode)
    {
        server.route(kIpPath, FakeReply::text("203.0.113.7"));
        server.route(kWhoisPath, FakeReply::json(jsonText(whoisReply(countryCode))));
        runTask(usecase().checkDomesticIP());
    }
};

// Digits are taken from the first one found up to the next other character, so 10.0.19045 gives
// 10. In the quoted name the 11 stands before the 10.0 and wins. Text without digits, or none at
// all, falls back to "1".
TEST(AccountDeviceInfo, TheOsVersionIsItsFirstRunOfDigits)
{
    EXPECT_EQ(VAVAuthUsecase::osVerOf(QStringLiteral("10.0.19045")), QStringLiteral("10"));
    EXPECT_EQ(VAVAuthUsecase::osVerOf(QStringLiteral("\"Windows 11 Pro\" 10.0 (Build 22631)")), QStringLiteral("11"));
    EXPECT_EQ(VAVAuthUsecase::osVerOf(QStringLiteral("Windows")), QStringLiteral("1"));
    EXPECT_EQ(VAVAuthUsecase::osVerOf(QString()), QStringLiteral("1"));
}

TEST_F(AccountUsecaseTest, TheStartUpCheckSendsDeviceDataAndKeepsTheNumbersItGets)
{
    // The stored number 4321 is what gets sent; the number kept afterwards is 900001 from the
    // reply.
    checkDevice(4321);
    const auto body = form(server.requestsTo(kCheckPath).first());
    // The whole list is compared, so the order of the fields and the absence of others count too.
    // osVer is computed from the running kernel, so the test does not depend on one system
    // version.
    EXPECT_EQ(body, (QList<std::pair<QString, QString>>{
                        {"regApp", "1"},
                        {"userNo_PC", "4321"},
                        {"deviceType", "3"},
                        {"osVer", VAVAuthUsecase::osVerOf(QSysInfo::kernelVersion())},
                        {"appVer", "100"},
                        {"devID", "0"},
                        {"FCMToken", kMacAddress},
                        {"reqAppType", "1"},
                        {"deviceName", "desktop-windows"},
                    }));
    const EntityLoginQueryFull &query = usecase().loginQuery();
    EXPECT_EQ(query.userNo, 900001);
    EXPECT_EQ(query.devID, 5001);
    EXPECT_EQ(query.FCMToken, QString::fromLatin1(kMacAddress));
    EXPECT_TRUE(usecase().isReview());
    ASSERT_TRUE(usecase().currentUser());
    EXPECT_EQ(usecase().currentUser()->userNo, 900001);
    EXPECT_TRUE(log.contains(QStringLiteral("VAVAuthUsecase: userInfoCheck query : {\"regApp\":1,\"userNo_PC\":4321")));
    // The token is the machine's hardware address: the log only says that it is there.
    EXPECT_TRUE(log.contains(QStringLiteral("\"FCMToken\":\"(set)\"")));
    EXPECT_TRUE(log.contains(QStringLiteral("param check : FCMToken - (set) (String)")));
    expectNoSecretLogged(QString::fromLatin1(kMacAddress));
}

TEST_F(AccountUsecaseTest, LoginForgetsThePasswordAndKeepsTheDeviceAcrossLogout)
{
    checkDevice();
    server.route(kLoginPath, [](const fakes::RecordedRequest &request) {
        // The body is decoded before the comparison, because the space of "right pw" travels as a
        // plus sign.
        const bool right = fakes::parseQuery(request.body, true).contains({QStringLiteral("userPWD"), QStringLiteral("right pw")});
        const QJsonObject record = right ? memberRecord({{"userNo", 10001}, {"userDeviceID", 6001}})
                                         : memberRecord({{"Result", "Mismatched"}, {"userNo", 0}, {"userID", ""}, {"userDeviceID", 0}});
        return FakeReply::json(jsonText(envelope("UserInfo_Login", record)));
    });

    const VAVUserData wrong = runTask(usecase().login(QStringLiteral("demo"), QStringLiteral("wrong pw")));
    EXPECT_EQ(wrong.Result, QStringLiteral("Mismatched"));
    // The refused record still becomes the current user, but its zeros do not reach the login
    // query. The device keeps 900001 and 5001, so it can try again.
    EXPECT_EQ(usecase().currentUser(), wrong);
    EXPECT_EQ(usecase().loginQuery().userNo, 900001);
    EXPECT_EQ(usecase().loginQuery().devID, 5001);
    EXPECT_EQ(usecase().loginQuery().userID, QStringLiteral("demo"));
    EXPECT_TRUE(usecase().loginQuery().userPWD.isEmpty());

    // Logging out empties the ID but keeps the two numbers: the next login still sends 900001 and
    // 5001. Only its success replaces them, with 10001 and 6001.
    usecase().logout();
    EXPECT_TRUE(usecase().loginQuery().userID.isEmpty());
    const VAVUserData right = runTask(usecase().login(QStringLiteral("demo2"), QStringLiteral("right pw")));
    EXPECT_EQ(right.Result, QStringLiteral("SUC"));
    const auto body = form(server.requestsTo(kLoginPath).last());
    EXPECT_EQ(body.mid(0, 4), (QList<std::pair<QString, QString>>{
                                  {"userNo", "900001"}, {"userID", "demo2"}, {"userPWD", "right pw"}, {"devID", "5001"}}));
    EXPECT_EQ(usecase().loginQuery().userNo, 10001);
    EXPECT_EQ(usecase().loginQuery().devID, 6001);
    EXPECT_TRUE(usecase().loginQuery().userPWD.isEmpty());

    // A failed request also forgets the password; the ID stays.
    server.route(kLoginPath, FakeReply::text("<html>down</html>", 502, "text/html"));
    EXPECT_EQ(failureOf(usecase().login(QStringLiteral("demo3"), QStringLiteral("right pw"))),
              QStringLiteral("Exception: 통신후 데이터 이상(1)"));
    EXPECT_TRUE(usecase().loginQuery().userPWD.isEmpty());
    EXPECT_EQ(usecase().loginQuery().userID, QStringLiteral("demo3"));
    EXPECT_EQ(usecase().loginQuery().userNo, 10001);
    // The password could be logged as typed or in the encoded form of the request body, so both
    // spellings are searched for.
    expectNoSecretLogged(QStringLiteral("right pw"));
    expectNoSecretLogged(QStringLiteral("right+pw"));
    // Nor the login ID: it names the member.
    EXPECT_TRUE(log.contains(QStringLiteral("param check : userID - (set) (String)")));
    for (const char *id : {"demo2", "demo3"})
        expectNoSecretLogged(QString::fromLatin1(id));
}

TEST_F(AccountUsecaseTest, TheDomesticCheckTakesTheFirstAttemptThatAnswers)
{
    const FakeReply address = FakeReply::text("Your address: 203.0.113.7");
    const FakeReply busy = FakeReply::text("<html>busy</html>", 503, "text/html");
    const auto country = [](const char *code) { return FakeReply::json(jsonText(whoisReply(QString::fromLatin1(code)))); };
    struct Case
    {
        const char *name;
        std::optional<const char *> earlier; // a verdict from an earlier check
        std::deque<FakeReply> ipPage;
        std::deque<FakeReply> lookup;
        bool domestic;
        int ipRequests;
        int lookups;
    };
    // An attempt asks for the address and then looks it up. With {busy, address} the first attempt
    // ends at the page without a lookup and the second completes: two page requests, one lookup. A
    // failed lookup restarts the whole attempt, so the page is asked again: two and two. After
    // three failed pages the check gives up with no lookup and keeps the earlier verdict, or
    // counts as domestic when there is none.
    const Case cases[] = {
        {"KR at once", std::nullopt, {address}, {country("KR")}, true, 1, 1},
        {"abroad at once", std::nullopt, {address}, {country("US")}, false, 1, 1},
        {"address with a final dot", std::nullopt, {FakeReply::text("Your address: 203.0.113.7.")}, {country("KR")}, true, 1, 1},
        {"lower-case kr is abroad", std::nullopt, {address}, {country("kr")}, false, 1, 1},
        {"page fails, then KR", std::nullopt, {busy, address}, {country("KR")}, true, 2, 1},
        {"lookup fails, then KR", std::nullopt, {address}, {FakeReply::json(R"({"response":{}})"), country("KR")}, true, 2, 2},
        {"every attempt fails", std::nullopt, {busy}, {country("US")}, true, 3, 0},
        {"every attempt fails after abroad", "US", {busy}, {country("US")}, false, 3, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VAVAuthUsecase::resetForTesting();
        if (c.earlier)
            decideCountry(QString::fromLatin1(*c.earlier));
        // The requests of the earlier check are dropped here, so the counts below cover only the
        // check under test.
        server.clearRequests();
        script(kIpPath, c.ipPage);
        script(kWhoisPath, c.lookup);
        runTask(usecase().checkDomesticIP());
        EXPECT_EQ(usecase().isDomestic(), c.domestic);
        EXPECT_EQ(server.requestsTo(kIpPath).size(), c.ipRequests);
        const auto lookups = server.requestsTo(kWhoisPath);
        ASSERT_EQ(lookups.size(), c.lookups);
        // Only the address is looked up, not the page around it.
        for (const auto &lookup : lookups)
            EXPECT_EQ(lookup.queryValue(QStringLiteral("query")), QStringLiteral("203.0.113.7"));
    }
    // The attempts follow each other without a pause: no virtual time has passed even in the cases
    // with three of them.
    EXPECT_EQ(time.scheduler.elapsed(), 0);
    expectNoSecretLogged();
}

TEST_F(AccountUsecaseTest, WithoutANetworkTheDomesticCheckEndsAfterThreeSilentAttempts)
{
    server.route(kIpPath, FakeReply::never());
    auto task = usecase().checkDomesticIP();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        // The request must have arrived before time moves on, otherwise the advance would not
        // count towards this attempt's timeout. Each silent attempt is given up after 15000 ms, so
        // the check ends after 45 seconds of virtual time.
        ASSERT_TRUE(waitUntil([&] { return server.requestsTo(kIpPath).size() == attempt; }));
        EXPECT_FALSE(task.isReady());
        time.advance(15000);
    }
    ASSERT_TRUE(task.isReady());
    // The check ends without a failure even though nothing answered, and the verdict is then
    // domestic.
    runTask(std::move(task));
    EXPECT_EQ(usecase().isDomestic(), true);
    EXPECT_EQ(log.count(QStringLiteral("VAVAuthUsecase: checkDomesticIP attempt")), 3);
}

TEST_F(AccountUsecaseTest, LeavingAndTheCheckAfterIt)
{
    checkDevice();
    const QString leavePath = QStringLiteral("/UserInfo_11_Leave.asp");
    server.route(leavePath, FakeReply::json(R"({"UserInfo_Leave":{"Result":"ERR"}})"));
    // A refusal by the service is returned as it came, not thrown, and the member number stays so
    // that leaving can be tried again.
    EXPECT_EQ(runTask(usecase().leave()), (QJsonObject{{"UserInfo_Leave", QJsonObject{{"Result", "ERR"}}}}));
    EXPECT_EQ(usecase().loginQuery().userNo, 900001);

    server.route(leavePath, FakeReply::json(R"({"UserInfo_Leave":{"Result":"SUC"}})"));
    runTask(usecase().leave());
    // The number is cleared only after the request: the body checked next still carries 900001.
    EXPECT_EQ(usecase().loginQuery().userNo, 0);
    EXPECT_EQ(form(server.requestsTo(leavePath).last()), (QList<std::pair<QString, QString>>{{"userNo", "900001"}}));

    server.route(kCheckPath, FakeReply::json(jsonText(envelope("UserInfo_Check", memberRecord({{"userNo", 0}})))));
    // A reply with member number 0 is rejected even though it reads well. The next one, with
    // 900002, is accepted and kept.
    EXPECT_EQ(failureOf(usecase().userInfoCheckAfterLeave()), QStringLiteral("Exception: 유효하지 않은 userNo 데이터."));
    // With the number cleared, the field is left out altogether instead of being sent as 0.
    EXPECT_FALSE(keys(form(server.requestsTo(kCheckPath).last())).contains(QStringLiteral("userNo_PC")));

    server.route(kCheckPath, FakeReply::json(jsonText(envelope("UserInfo_Check", memberRecord({{"userNo", 900002}, {"userID", ""}})))));
    EXPECT_EQ(runTask(usecase().userInfoCheckAfterLeave()).userNo, 900002);
    EXPECT_EQ(usecase().loginQuery().userNo, 900002);
}

TEST_F(AccountUsecaseTest, AVerifiedChangeAtHomeTakesTheVerifiedIdentity)
{
    const QString modifyPath = QStringLiteral("/UserInfo_09_Modify.asp");
    server.route(modifyPath, FakeReply::json(R"({"UserInfo_Modify":{"Result":"SUC"}})"));
    EntityModifyQuery query = nicknameChange(QStringLiteral("별명"));
    // This number has to equal the one in the verified identity, 10001; the later step with 10002
    // shows what happens when they differ.
    usecase().updateUserInfo({.userNo = 10001});

    // Abroad, a verification changes nothing about the query.
    verifyIdentity();
    decideCountry(QStringLiteral("US"));
    runTask(usecase().modify(query));
    EXPECT_EQ(keys(form(server.requestsTo(modifyPath).last())), QStringList({"userNo", "userID", "dispName", "reqAppType"}));
    // The identity was not used for the change abroad, so it is still there for the change at home
    // below.
    EXPECT_TRUE(usecase().entityKmc());

    decideCountry(QStringLiteral("KR"));
    runTask(usecase().modify(query));
    // At home the name, phone number, birth date and gender of the verified identity join the
    // query, ahead of reqAppType. A successful change then uses the identity up, so one
    // verification serves one change.
    EXPECT_EQ(form(server.requestsTo(modifyPath).last()),
              (QList<std::pair<QString, QString>>{{"userNo", "10001"},
                                                  {"userID", "demo"},
                                                  {"dispName", "별명"},
                                                  {"userName", "김철수"},
                                                  {"phoneNo", "01099998888"},
                                                  {"birthYear", "1985"},
                                                  {"birthMonth", "4"},
                                                  {"birthDay", "3"},
                                                  {"gender", "2"},
                                                  {"reqAppType", "1"}}));
    EXPECT_FALSE(usecase().entityKmc());
    EXPECT_FALSE(usecase().isCertified());

    // A verification made for another member is not used, and nothing is sent.
    const qsizetype sent = server.requestsTo(modifyPath).size();
    verifyIdentity();
    usecase().updateUserInfo({.userNo = 10002});
    EXPECT_EQ(failureOf(usecase().modify(query)), QStringLiteral("Exception: 가입자 정보와 휴대폰 정보가 일치하지 않습니다."));
    EXPECT_EQ(server.requestsTo(modifyPath).size(), sent);
    // Removes the identity of 10001, so the next change runs without any verification.
    usecase().clearKmcCertificate();

    // The change is always for the member signed in here.
    query.userNo = 77;
    runTask(usecase().modify(query));
    // The 77 set in the query is replaced by 10002, the number of the current user.
    EXPECT_EQ(form(server.requestsTo(modifyPath).last()).first(), (std::pair<QString, QString>{"userNo", "10002"}));

    // Certified by e-mail but at home: there is no verified identity to send.
    server.route(QStringLiteral("/UserInfo_05_Check_UserCert.asp"), FakeReply::json(R"({"UserInfo_Check_UserCert":{"Result":"SUC","certConfirm":1}})"));
    runTask(usecase().emailCertCheck());
    // The e-mail certificate counts as certified but brings no name or phone number. At home a
    // certified change needs those, so it fails instead of going out without them.
    EXPECT_EQ(failureOf(usecase().modify(query)), QStringLiteral("Exception: 본인인증 정보가 없습니다."));
}

TEST_F(AccountUsecaseTest, EmailCertificationMovesThePendingAddressOnlyWhenConfirmed)
{
    checkDevice();
    const QString sendPath = QStringLiteral("/mobile/send_email.asp");
    const QString checkPath = QStringLiteral("/UserInfo_05_Check_UserCert.asp");
    server.route(sendPath, FakeReply::json(R"({"Result":"SUC","SendEmailInfo":{"email":"a@b.kr"}})"));
    runTask(usecase().sendCertiEmail(QStringLiteral("a@b.kr")));
    EXPECT_EQ(form(server.requestsTo(sendPath).last()),
              (QList<std::pair<QString, QString>>{{"userNo", "900001"}, {"appType", "1"}, {"email", "a@b.kr"}}));
    EXPECT_EQ(usecase().tempCertifyingEmail(), QStringLiteral("a@b.kr"));

    // The result SUC only says that the question was answered; certConfirm decides. With 0 the
    // address stays pending, with 1 it moves to certifiedEmail and the pending one is emptied.
    server.route(checkPath, FakeReply::json(R"({"UserInfo_Check_UserCert":{"Result":"SUC","certConfirm":0}})"));
    runTask(usecase().emailCertCheck());
    EXPECT_EQ(usecase().tempCertifyingEmail(), QStringLiteral("a@b.kr"));
    EXPECT_FALSE(usecase().isCertified());

    server.route(checkPath, FakeReply::json(R"({"UserInfo_Check_UserCert":{"Result":"SUC","certConfirm":1}})"));
    runTask(usecase().emailCertCheck());
    EXPECT_TRUE(usecase().isCertified());
    EXPECT_EQ(usecase().certifiedEmail(), QStringLiteral("a@b.kr"));
    EXPECT_FALSE(usecase().tempCertifyingEmail());

    server.route(sendPath, FakeReply::json(R"({"Result":"ERR","SendEmailInfo":{"desc":"busy"}})"));
    runTask(usecase().sendCertiEmail(QStringLiteral("c@d.kr")));
    EXPECT_FALSE(usecase().certifiedEmail());
    EXPECT_FALSE(usecase().tempCertifyingEmail());
}

TEST_F(AccountUsecaseTest, DuplicateChecksReadTheResultByName)
{
    const QString path = QStringLiteral("/UserInfo_03_Email_DupCheck.asp");
    // A reply without a result reads as ERR. Names are compared with their case, so "exist" is not
    // Exist and ends in a failure that quotes it.
    const std::pair<const char *, const char *> cases[] = {
        {R"({"UserInfo_Email_DupCheck":{}})", "DupCheckResultEnum.ERR"},
        {R"({"UserInfo_Email_DupCheck":{"Result":"Exist"}})", "DupCheckResultEnum.Exist"},
        {R"({"UserInfo_Email_DupCheck":{"Result":"NoUser"}})", "DupCheckResultEnum.NoUser"},
        {R"({"UserInfo_Email_DupCheck":{"Result":"exist"}})", "Exception: unexpected result \"exist\""},
    };
    for (const auto &[reply, expected] : cases) {
        SCOPED_TRACE(reply);
        server.route(path, FakeReply::json(reply));
        // outcomeOf() turns both a value and a failure into text, so one table can hold either
        // kind of outcome.
        EXPECT_EQ(outcomeOf(usecase().emailDupCheck(QStringLiteral("a@b.kr")), [](auto r) { return toString(r); }),
                  QString::fromUtf8(expected));
    }
}

TEST_F(AccountUsecaseTest, APasswordFoundByEmailPreparesTheReset)
{
    const QString findPath = QStringLiteral("/UserInfo_15_Check_UserNo_ByEmail.asp");
    const QString resetPath = QStringLiteral("/userinfo_10_resetPWD.asp");
    server.route(resetPath, FakeReply::json(R"({"UserInfo_ResetPWD":{"Result":"SUC"}})"));
    // A reset needs a member found beforehand; without one it fails.
    EXPECT_EQ(failureOf(usecase().resetPwd(QStringLiteral("new"))), QStringLiteral("Exception: 유저 정보가 없습니다."));

    const EntityFindPwdByEmailQuery query{QStringLiteral("demo"), QStringLiteral("Kim"), QStringLiteral("a@b.kr")};
    // A success that names member 0 is treated as an error, while Mismatched is an ordinary
    // result. Neither leaves anything behind that a reset could use.
    server.route(findPath, FakeReply::json(R"({"UserInfo_UserNo_ByEmail":{"Result":"SUC","userNo":0}})"));
    EXPECT_EQ(failureOf(usecase().findPassbyEmail(query)), QStringLiteral("Exception: userNo error."));
    server.route(findPath, FakeReply::json(R"({"UserInfo_UserNo_ByEmail":{"Result":"Mismatched"}})"));
    EXPECT_EQ(runTask(usecase().findPassbyEmail(query)), FindResultEnum::Mismatched);
    EXPECT_FALSE(usecase().resetQuery());

    // The number comes as text here and is still read as 77. The reset takes it from this reply
    // and the ID from the search, so the page only has to supply the new password.
    server.route(findPath, FakeReply::json(R"({"UserInfo_UserNo_ByEmail":{"Result":"SUC","userNo":"77"}})"));
    EXPECT_EQ(runTask(usecase().findPassbyEmail(query)), FindResultEnum::SUC);
    runTask(usecase().resetPwd(QStringLiteral("new pw")));
    EXPECT_EQ(server.requestsTo(resetPath).last().body, QByteArray("userNo=77&userID=demo&userPWD=new+pw"));
}

TEST_F(AccountUsecaseTest, MatchingAnIdWithTheVerifiedIdentity)
{
    const QString byDiPath = QStringLiteral("/UserInfo_13_Find_ID_ByUserDI.asp");
    const QString byPhonePath = QStringLiteral("/UserInfo_12_Find_ID_ByPhone.asp");
    const QString updatePath = QStringLiteral("/UserInfo_15_Update_UserDI.asp");
    server.route(updatePath, FakeReply::json(R"({"UserInfo_Update_UserDI":{"Result":"SUC"}})"));
    // Without a verified identity the match answers NeedParam, whereas checkExistDI() fails. A
    // caller has to handle the two differently.
    EXPECT_EQ(runTask(usecase().matchIDwithUserDI(QStringLiteral("demo"))), FindResultEnum::NeedParam);
    EXPECT_EQ(failureOf(usecase().checkExistDI()), QStringLiteral("Exception: 본인인증 정보가 없습니다."));

    struct Case
    {
        const char *name;
        QByteArray byDi;
        QByteArray byPhone;
        const char *outcome;
        bool stored;
    };
    // The ID is first searched by the verified userDI, and its case is ignored. NoUserID leads to
    // a second search by phone, where NoUser is reported as NoUserID. The same NoUser in the first
    // search is unexpected and fails. The last field says whether the match goes on to store the
    // identity, which happens only when the IDs agree.
    const Case cases[] = {
        {"same ID in other case", R"({"UserInfo_FindID_ByUserDI":{"Result":"SUC","userID":"DEMO","userNo":10001}})", {}, "FindResultEnum.SUC", true},
        {"other ID", R"({"UserInfo_FindID_ByUserDI":{"Result":"SUC","userID":"other","userNo":10001}})", {}, "FindResultEnum.Mismatched", false},
        {"found by phone", R"({"UserInfo_FindID_ByUserDI":{"Result":"NoUserID"}})",
         R"({"UserInfo_FindID_ByPhone":{"Result":"SUC","userID":"demo","userNo":"10001"}})", "FindResultEnum.SUC", true},
        {"not found by phone", R"({"UserInfo_FindID_ByUserDI":{"Result":"NoUserID"}})",
         R"({"UserInfo_FindID_ByPhone":{"Result":"NoUser"}})", "FindResultEnum.NoUserID", false},
        {"unexpected result", R"({"UserInfo_FindID_ByUserDI":{"Result":"NoUser"}})", {}, "Exception: bad response", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A successful match uses up the identity, so each case starts from a reset usecase and
        // verifies again.
        VAVAuthUsecase::resetForTesting();
        server.clearRequests();
        verifyIdentity();
        server.route(byDiPath, FakeReply::json(c.byDi));
        server.route(byPhonePath, FakeReply::json(c.byPhone));
        EXPECT_EQ(outcomeOf(usecase().matchIDwithUserDI(QStringLiteral("demo")), [](auto r) { return toString(r); }),
                  QString::fromUtf8(c.outcome));
        EXPECT_EQ(server.requestsTo(updatePath).size(), c.stored ? 1 : 0);
        if (c.stored) {
            EXPECT_EQ(server.requestsTo(updatePath).first().body, QByteArray("userNo=10001&userDI=DI-1&userCI=CI-1"));
            // The match also prepares a password reset for the member it found, and the stored
            // identity is no longer held.
            EXPECT_EQ(usecase().resetQuery()->userNo, 10001);
            EXPECT_FALSE(usecase().entityKmc());
        }
    }
}

TEST_F(AccountUsecaseTest, AVerificationResultIsKeptOnlyWhenItReads)
{
    EXPECT_FALSE(usecase().parseKmcResponse(QString()));
    EXPECT_FALSE(usecase().parseKmcResponse(QStringLiteral(R"({"Result":"ERR"})")));
    EXPECT_FALSE(usecase().isCertified());
    EXPECT_FALSE(usecase().parseKmcResponse(QStringLiteral("not json")));
    // A result of SUC is not enough: here most of the identity's fields are missing, so the answer
    // is refused and nothing is kept.
    EXPECT_FALSE(usecase().parseKmcResponse(QStringLiteral(R"({"Result":"SUC","KMCInfo":{"userNo":1}})")));
    EXPECT_FALSE(usecase().entityKmc());

    verifyIdentity();
    EXPECT_TRUE(usecase().isCertified());
    server.route(QStringLiteral("/UserInfo_15_Update_UserDI.asp"), FakeReply::json(R"({"UserInfo_Update_UserDI":{"Result":"SUC"}})"));
    const QJsonObject reply = runTask(usecase().updateUserDI());
    // The server's reply has no entityKmc. The usecase adds the identity it has just sent, so the
    // caller can still read it.
    EXPECT_EQ(reply.value("entityKmc").toObject().value("userDI").toString(), QStringLiteral("DI-1"));
    usecase().clearKmcCertificate();
    EXPECT_EQ(failureOf(usecase().updateUserDI()), QStringLiteral("Exception: 유저 정보가 없습니다."));
}

// An identity update without a readable answer reads the identity back: stored when it names
// the member; still unknown to the service (read twice, two seconds apart), the failure goes on;
// nothing readable is told as not sure, and a new verification stores it once.
TEST_F(AccountUsecaseTest, AnUnansweredIdentityUpdateIsReadBack)
{
    const QString update = QStringLiteral("/UserInfo_15_Update_UserDI.asp");
    const QString exist = QStringLiteral("/UserInfo_15_Exist_UserDI.asp");
    usecase().updateUserInfo({.userNo = 10001});
    verifyIdentity();
    server.route(update, FakeReply::closeWithoutAnswer());
    const auto existing = [](const char *result, int userNo) {
        return FakeReply::json(jsonText(QJsonObject{{"UserInfo_Exist_UserDI", QJsonObject{{"Result", result}, {"userNo", userNo}, {"userID", "x"}}}}));
    };
    // Each step moves virtual time on by 100 ms, so the two seconds between the reads pass
    // quickly. The result or the failure text comes back as one string to compare.
    const auto outcome = [this] {
        try {
            const QJsonObject reply = testing_support::runTaskAdvancing(usecase().updateUserDI(), [this] { time.advance(100); });
            return reply.value(QStringLiteral("Result")).toString();
        } catch (const std::exception &e) {
            return failureText(e);
        }
    };

    // The update itself got no answer, but the read names member 10001, who is signed in here.
    // That counts as stored, and one read is enough.
    server.route(exist, existing("Exist", 10001));
    EXPECT_EQ(outcome(), QStringLiteral("SUC"));
    EXPECT_EQ(server.requestsTo(exist).size(), 1);

    server.clearRequests();
    // No new verification is made before this update, so the identity must still be held after the
    // success above.
    server.route(exist, existing("NoUser", 0));
    EXPECT_EQ(outcome(), QStringLiteral("Exception: 통신 연결 실패.\n인터넷 연결상태를 확인후\n재시도하세요."));
    EXPECT_EQ(server.requestsTo(exist).size(), 2);

    // Now neither the update nor the read gets an answer, so the text must not claim that the
    // identity was stored or that it was not.
    server.route(exist, FakeReply::closeWithoutAnswer());
    EXPECT_EQ(outcome(), QStringLiteral("Exception: 서버의 응답이 없어 본인인증 정보가 저장되었는지 확인하지 못했습니다.\n다시 인증해도 한 번만 반영됩니다."));
}

TEST_F(AccountUsecaseTest, TheFacadeSharesTheOneStateAndMakesItsPages)
{
    // Neither manager runs the device check, which checkDevice() does through a third one. The
    // number is still found in the usecase, so the managers keep no separate copy of it.
    VAVAuthManager first;
    VAVAuthManager second;
    checkDevice();
    EXPECT_EQ(&VAVAuthUsecase::instance(), &usecase());
    EXPECT_EQ(usecase().loginQuery().userNo, 900001);
    // The returned page lives only until the end of this statement, which is long enough to read
    // its name.
    EXPECT_EQ(first.loginPage([] {})->objectName(), QStringLiteral("LoginPage"));
    EXPECT_EQ(second.modifyPage()->objectName(), QStringLiteral("ModifyPage"));
}

} // namespace
