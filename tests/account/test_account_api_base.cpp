/*
 * Checks how account requests are encoded, sent, awaited, judged and logged, by driving API
 * against a local fake HTTP server. A request goes out as soon as its task is created, before
 * anything awaits it. The reply crosses a real socket while time-outs run on virtual time, so the
 * time-out tests first wait in real time for the request to arrive and only then advance the
 * clock. Outcomes are read from the task's result or failure text, from the requests the server
 * recorded and from the captured developer log. Log and request list grow during a test, so loops
 * clear what they count.
 */
#include "account/src/core/api_base.h"
#include "tests/account/account_test_fixture.h"
#include "toolkit/log_sink.h"

#include <QTest>

#include <vector>

using namespace account_testing;
using namespace testing_support;
using fakes::FakeReply;
using vav_auth::API;
using vav_auth::Params;
using vav_auth::ParamValue;

namespace {

// Text form of a timed-out call, prefix included; the parsed and the raw request both end with it.
const QString kTimeoutText = QStringLiteral("Exception: 통신 허용시간 초과.\n인터넷 연결상태를 확인후\n재시도하세요.");
const QString kProbePath = QStringLiteral("/UserInfo_99_Probe.asp");

// Hands the decoded object back unchanged, so a test sees exactly what API passes to a parse
// function and no failure can stem from the parse step.
QJsonObject asIs(const QJsonObject &reply)
{
    return reply;
}

class AccountApiTest : public AccountTest
{
protected:
    // Returns the task without awaiting it and takes api by reference, so the API object has to
    // outlive the task.
    QCoro::Task<QJsonObject> post(API &api, Params params = {})
    {
        return api.getParsedData(asIs, QStringLiteral("POST"), std::move(params));
    }
};

TEST(AccountFormEncoding, KeepsOnlyLettersDigitsAndStarDashDotUnderscore)
{
    // A space becomes a plus sign, so a real plus must become %2B or the two could not be told
    // apart after decoding. Other characters are escaped byte by byte in UTF-8: 한 is U+D55C, whose
    // bytes ED 95 9C give %ED%95%9C. The tilde is escaped and the star is not, the reverse of
    // QUrl::toPercentEncoding.
    const std::pair<const char *, const char *> cases[] = {
        {"abcXYZ019", "abcXYZ019"},
        {"*-._", "*-._"},
        {"a b", "a+b"},
        {"a+b", "a%2Bb"},
        {"a/b=c&d?e", "a%2Fb%3Dc%26d%3Fe"},
        {"~!'()%", "%7E%21%27%28%29%25"},
        {"한", "%ED%95%9C"},
        {"line\nbreak", "line%0Abreak"},
        {"", ""},
    };
    for (const auto &[plain, encoded] : cases) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(API::formEncode(QString::fromUtf8(plain)), QString::fromLatin1(encoded));
    }
}

// Null and empty differ here: a null value leaves its name out of the body, while an empty string
// is sent as a name with nothing after the equals sign. The number 42 travels as plain text.
TEST_F(AccountApiTest, APostSendsItsFormInOrderWithOnlyTheContentTypeHeader)
{
    server.route(kProbePath, FakeReply::json(R"({"ok":1})"));
    API api(url(kProbePath));
    const Params params{
        {QStringLiteral("userID"), QStringLiteral("a b+c/d")},
        {QStringLiteral("userNo"), 42},
        {QStringLiteral("absent"), ParamValue()},
        {QStringLiteral("empty"), QString()},
        {QStringLiteral("name"), QStringLiteral("홍길동")},
    };
    // The defaults: POST, five seconds per wait.
    auto task = api.getParsedData(asIs, QStringLiteral("POST"), params);
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(runTask(std::move(task)), (QJsonObject{{"ok", 1}}));

    ASSERT_EQ(server.requests().size(), 1);
    const auto request = server.requests().first();
    EXPECT_EQ(request.method, QStringLiteral("POST"));
    EXPECT_EQ(request.body, QByteArray("userID=a+b%2Bc%2Fd&userNo=42&empty=&name=%ED%99%8D%EA%B8%B8%EB%8F%99"));
    EXPECT_EQ(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded; charset=UTF-8"));
    EXPECT_FALSE(request.header("User-Agent").startsWith("Rozizi"));
    // The null parameter is missing from the body but still gets its line in the log, so a dropped
    // value can be traced.
    EXPECT_TRUE(log.contains(QStringLiteral("param check : absent - null (Null)")));
    EXPECT_TRUE(log.contains(QStringLiteral("param check : userNo - 42 (int)")));
    EXPECT_TRUE(log.contains(QStringLiteral("POST and PARSING consume time : ")));
}

// Personal values are logged only as set or empty, with their type, and a reply only as envelope
// name, result and length. The member number is the one parameter here that is logged in the
// clear.
TEST_F(AccountApiTest, TheLogTellsOfPersonalValuesAndRepliesWithoutShowingThem)
{
    const QJsonObject member{{"Result", "SUC"}, {"userName", "홍길동"}, {"phoneNo", "01012345678"}, {"eMail", "demo@example.com"}};
    // The single outer key wraps the object that holds Result; the log names that key as the
    // envelope.
    const QByteArray body = jsonText(QJsonObject{{"UserInfo_Find", member}});
    server.route(kProbePath, FakeReply::json(body));
    API api(url(kProbePath));
    const Params params{
        {QStringLiteral("userName"), QStringLiteral("홍길동")},
        {QStringLiteral("userPhone"), QStringLiteral("01012345678")},
        {QStringLiteral("userEmail"), QStringLiteral("a@b.kr")},
        {QStringLiteral("eMail"), QString()},
        {QStringLiteral("email"), QStringLiteral("c@d.kr")},
        {QStringLiteral("phoneNo"), ParamValue()},
        {QStringLiteral("birthYear"), 1990},
        {QStringLiteral("birthMonth"), 5},
        {QStringLiteral("birthDay"), 17},
        {QStringLiteral("userDI"), QStringLiteral("DI-123")},
        {QStringLiteral("userCI"), QStringLiteral("CI-456")},
        {QStringLiteral("userNo"), 10001},
        {QStringLiteral("userID"), QStringLiteral("demo-id")},
        {QStringLiteral("FCMToken"), QStringLiteral("02:42:ac:11:00:02")},
    };
    runTask(api.getParsedData(asIs, QStringLiteral("POST"), params));

    // An empty string and a null both read as (empty); only the type in the last parentheses tells
    // them apart. Numbers such as the birth year are hidden like text.
    const QStringList expected{
        "userName - (set) (String)",
        "userPhone - (set) (String)",
        "userEmail - (set) (String)",
        "eMail - (empty) (String)",
        "email - (set) (String)",
        "phoneNo - (empty) (Null)",
        "birthYear - (set) (int)",
        "birthMonth - (set) (int)",
        "birthDay - (set) (int)",
        "userDI - (set) (String)",
        "userCI - (set) (String)",
        "userNo - 10001 (int)",
        "userID - (set) (String)",
        "FCMToken - (set) (String)",
    };
    for (const QString &line : expected)
        EXPECT_TRUE(log.contains(QStringLiteral("param check : ") + line)) << line.toStdString();
    // The length counts bytes, not characters: the three Hangul syllables of the name alone take
    // nine bytes in UTF-8.
    EXPECT_TRUE(log.contains(QStringLiteral("response : envelope UserInfo_Find, Result SUC, length ") + QString::number(body.size())));
    // Covers values from the request and from the reply. The last entry is only the start of the
    // token, so even a shortened token in the log would be found.
    for (const char *personal : {"홍길동", "01012345678", "demo@example.com", "a@b.kr", "c@d.kr", "DI-123", "CI-456", "demo-id", "02:42:ac:11"})
        expectNoSecretLogged(QString::fromUtf8(personal));

    // A reply with its result at the top has no envelope.
    server.route(kProbePath, FakeReply::json(R"({"Result":"ERR","SendEmailInfo":{"desc":"x"}})"));
    // The nested object must not be taken for an envelope, because Result stands beside it. The
    // body is 45 bytes long, the number expected in the log.
    runTask(api.getParsedData(asIs));
    EXPECT_TRUE(log.contains(QStringLiteral("response : envelope none, Result ERR, length 45")));
}

// The parameters become the whole query: old=1, already in the address, must be gone from what the
// server receives.
TEST_F(AccountApiTest, AGetReplacesTheQueryAndCarriesNoHeaders)
{
    server.route(kProbePath, FakeReply::json(R"({"ok":1})"));
    QUrl withQuery = url(kProbePath);
    withQuery.setQuery(QStringLiteral("old=1"));
    API api(withQuery);
    const Params params{{QStringLiteral("serviceKey"), kServiceKey},
                        {QStringLiteral("answer"), QStringLiteral("json")},
                        {QStringLiteral("query"), QStringLiteral("203.0.113.7")}};
    runTask(api.getParsedData(asIs, QStringLiteral("GET"), params));

    const auto request = server.requests().first();
    EXPECT_EQ(request.method, QStringLiteral("GET"));
    EXPECT_EQ(request.rawQuery, ("serviceKey=" + API::formEncode(kServiceKey) + "&answer=json&query=203.0.113.7").toLatin1());
    // Checks the escapes as literal text, since the comparison above builds its expectation with
    // formEncode itself and would share an error in it.
    EXPECT_TRUE(request.rawQuery.contains("%2B%2F") && request.rawQuery.endsWith("json&query=203.0.113.7"));
    EXPECT_EQ(request.queryValue(QStringLiteral("serviceKey")), kServiceKey);
    EXPECT_TRUE(request.header("Content-Type").isEmpty());
    // The key is in the request but in no logged line.
    EXPECT_TRUE(log.contains(QStringLiteral("param check : serviceKey - **** (String)")));
    // The logged address is the full request with only the key's value masked, so the other
    // parameters stay readable.
    EXPECT_TRUE(log.contains(QStringLiteral("GET data request : ") + url(kProbePath).toString()
                             + QStringLiteral("?serviceKey=****&answer=json&query=203.0.113.7")));
    expectNoSecretLogged();
}

TEST_F(AccountApiTest, RepliesAreJudgedByTheirBodyNeverByTheirStatus)
{
    struct Case
    {
        const char *name;
        FakeReply reply;
        const char *failure; // nullptr: success
    };
    // Two kinds of bad reply are kept apart. Text that cannot be decoded or parsed, such as the
    // lone byte FF or an empty body, gives the data message. Valid JSON that is not an object,
    // such as 42 or null, gives the text that begins with Error. The first row shows that a status
    // of 500 does not spoil a good object.
    const Case cases[] = {
        {"JSON object with 500", FakeReply::json(R"({"Result":"SUC"})", 500), nullptr},
        {"HTML error page", FakeReply::text("<html>error</html>", 500, "text/html"), "Exception: 통신후 데이터 이상(1)"},
        {"not UTF-8", FakeReply::bytes("{\"a\":\"\xff\"}", "application/json"), "Exception: 통신후 데이터 이상(1)"},
        {"empty body", FakeReply::json(""), "Exception: 통신후 데이터 이상(1)"},
        {"list", FakeReply::json("[]"), "Error: the reply is not a JSON object"},
        {"null", FakeReply::json("null"), "Error: the reply is not a JSON object"},
        {"number", FakeReply::json("42"), "Error: the reply is not a JSON object"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Requests and log lines are counted per case, so what the previous case left has to go
        // first.
        server.clearRequests();
        log.lines.clear();
        server.route(kProbePath, c.reply);
        API api(url(kProbePath));
        if (!c.failure) {
            EXPECT_EQ(runTask(post(api)), (QJsonObject{{"Result", "SUC"}}));
            continue;
        }
        // A bad reply fails every wait at once: no time passes, nothing is sent again.
        EXPECT_EQ(failureOf(post(api)), QString::fromUtf8(c.failure));
        EXPECT_EQ(server.requests().size(), 1);
        const bool kindError = QString::fromUtf8(c.failure).startsWith(QLatin1String("Error"));
        // An undecodable reply is logged once by each of the three waits, hence 3. A reply of the
        // wrong JSON kind decodes without trouble, so that line never appears.
        EXPECT_EQ(log.count(QStringLiteral("data format unknown.")), kindError ? 0 : 3);
    }
    // Covers all cases together: none of them may have needed the virtual clock to move.
    EXPECT_EQ(time.scheduler.elapsed(), 0);
}

// The thrown text does not reach the caller; a fixed message takes its place. failureOf catches
// only AuthFailure, so the test also proves that the runtime_error was converted and did not
// escape as it was.
TEST_F(AccountApiTest, AParseFunctionThatFailsFailsTheCallWithTheParseMessage)
{
    server.route(kProbePath, FakeReply::json(R"({"other":1})"));
    API api(url(kProbePath));
    auto task = api.getParsedData([](const QJsonObject &reply) -> int {
        if (!reply.contains(QLatin1String("needed")))
            throw std::runtime_error("\"needed\" is missing");
        return 1;
    });
    EXPECT_EQ(failureOf(std::move(task)), QStringLiteral("FormatException: 통신후 데이터 처리 실패."));
}

// The time-out given is for one wait, and a call makes three waits on the same request. Five
// seconds therefore end at 15000 ms and ten at 30000 ms.
TEST_F(AccountApiTest, ASilentServerFailsAfterThreeWaitsOfTheTimeOut)
{
    for (const int timeoutSecond : {5, 10}) {
        SCOPED_TRACE(timeoutSecond);
        // Each pass gets its own clock, declared before the API and the task so that both are
        // destroyed before it.
        fakes::VirtualTime clock;
        server.clearRequests();
        log.lines.clear();
        server.route(kProbePath, FakeReply::never());
        API api(url(kProbePath));
        auto task = api.getParsedData(asIs, QStringLiteral("POST"), {}, timeoutSecond);
        // Needs real time: the request has to reach the server before the clock is moved.
        ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));
        clock.advance(timeoutSecond * 3000 - 1);
        EXPECT_FALSE(task.isReady());
        // One millisecond before the end, two waits have run out and the third is still open; with
        // five seconds, those ended at 5000 and 10000 ms.
        EXPECT_EQ(log.count(QStringLiteral(") raw response timeout!")), 2);
        clock.advance(1);
        ASSERT_TRUE(task.isReady());
        EXPECT_EQ(failureOf(std::move(task)), kTimeoutText);
        EXPECT_EQ(log.count(QStringLiteral("!!!!! http raw response is timeout.")), 3);
        // The later waits listen for the same answer; none of them sends the request again.
        EXPECT_EQ(server.requests().size(), 1);
    }
}

TEST_F(AccountApiTest, AReplyAfterTheFirstTimeOutIsTakenByTheNextWait)
{
    // The 300 ms pass in real time while the five seconds are virtual, so the clock can be moved
    // past the first wait before the answer comes.
    server.route(kProbePath, FakeReply::json(R"({"late":true})").delayed(300));
    API api(url(kProbePath));
    auto task = post(api);
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));
    time.advance(5000);
    EXPECT_FALSE(task.isReady());
    ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
    EXPECT_EQ(runTask(std::move(task)), (QJsonObject{{"late", true}}));
    // Exactly one time-out: the second wait took the reply and the third was not needed.
    EXPECT_EQ(log.count(QStringLiteral("raw response timeout!")), 1);
    EXPECT_EQ(server.requests().size(), 1);
}

// The port has no listener, so the connection is refused at once. All three waits meet that same
// error and log it, yet the clock stays at zero.
TEST_F(AccountApiTest, AnUnreachableServerFailsAtOnceWithTheConnectionMessage)
{
    API api(QUrl(QStringLiteral("http://127.0.0.1:%1/UserInfo_99_Probe.asp").arg(fakes::FakeHttpServer::closedPort())));
    EXPECT_EQ(failureOf(post(api)), QStringLiteral("Exception: 통신 연결 실패.\n인터넷 연결상태를 확인후\n재시도하세요."));
    EXPECT_EQ(log.count(QStringLiteral(") raw response error!\nConnectionRefusedError")), 3);
    EXPECT_EQ(time.scheduler.elapsed(), 0);
}

TEST_F(AccountApiTest, SecretsAreHiddenInAddressesAndErrorTexts)
{
    const QString qtError = QStringLiteral("Error transferring https://h/x?answer=json&serviceKey=")
                            + API::formEncode(kServiceKey) + QStringLiteral("&query=1.2.3.4 - server replied: Not Found");
    // Masking runs from the equals sign to the next ampersand, or to the end of the text as in the
    // password example below. The encoded key holds no ampersand of its own, so nothing of it is
    // left over.
    EXPECT_EQ(API::redacted(qtError),
              QStringLiteral("Error transferring https://h/x?answer=json&serviceKey=****&query=1.2.3.4 - server replied: Not Found"));
    EXPECT_EQ(API::redacted(QStringLiteral("userPWD=p%40ss")), QStringLiteral("userPWD=****"));

    // A failed lookup logs neither the key nor, for a login, the password.
    API lookup(QUrl(QStringLiteral("http://127.0.0.1:%1/lookup").arg(fakes::FakeHttpServer::closedPort())));
    // The closed port makes the call fail, which exercises the error texts as well as the
    // parameter lines; the key must appear in neither.
    const QString failure = failureOf(lookup.getParsedData(
        asIs, QStringLiteral("GET"), Params{{QStringLiteral("serviceKey"), kServiceKey}, {QStringLiteral("userPWD"), QStringLiteral("s3cret-pass")}}));
    EXPECT_FALSE(failure.contains(kServiceKeyPiece));
    expectNoSecretLogged();
    expectNoSecretLogged(QStringLiteral("s3cret-pass"));
    EXPECT_TRUE(log.contains(QStringLiteral("param check : userPWD - **** (String)")));
}

// Without a sink of its own the developer log goes to the toolkit's, which the application
// points at its one log: at the debug level, under the writing class's name, masked.
TEST(AccountDevLog, WithoutASinkOfItsOwnItGoesToTheToolkitsSink)
{
    struct Line
    {
        toolkit::LogLevel level;
        QString tag;
        QString message;
    };
    std::vector<Line> lines;
    // Kept so that the previous sink can be put back. That happens before the assertions, because
    // the temporary sink refers to the local list and ASSERT_EQ may leave the test early.
    const toolkit::LogSink before = toolkit::logSink();
    toolkit::setLogSink([&lines](toolkit::LogLevel level, const QString &tag, const QString &message) {
        lines.push_back(Line{level, tag, message});
    });
    // Masking works on registered values, wherever they stand in a message. The list is shared by
    // the process, so it is emptied again below.
    vav_auth::DevLog::addSecret(kServiceKey);
    vav_auth::DevLog::log("VAVAuthUsecase", QStringLiteral("key ") + kServiceKey);
    toolkit::setLogSink(before);
    vav_auth::DevLog::clearSecrets();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].level, toolkit::LogLevel::Debug);
    EXPECT_EQ(lines[0].tag, QStringLiteral("VAVAuthUsecase"));
    EXPECT_EQ(lines[0].message, QStringLiteral("key ****"));
}

TEST_F(AccountApiTest, TheClientIpPageMustEndWithAnIPv4Address)
{
    struct Case
    {
        const char *name;
        FakeReply reply;
        const char *result; // the body returned, or the failure
    };
    // The whole body comes back, not just the address, but the address must be its very end: even
    // one line feed after it fails. The byte C0 is not valid UTF-8 and is read as Latin-1, giving
    // U+00C0. An empty body has a message of its own.
    const Case cases[] = {
        {"address", FakeReply::text("203.0.113.7"), "203.0.113.7"},
        {"address after text", FakeReply::text("IP: 203.0.113.7"), "IP: 203.0.113.7"},
        {"Latin-1 without a character set", FakeReply::bytes("\xC0 10.0.0.1", "text/plain"), "\u00C0 10.0.0.1"},
        {"trailing line feed", FakeReply::text("203.0.113.7\n"), "Exception: 알 수 없는 오류."},
        {"empty", FakeReply::text(""), "Exception: 통신후 데이터 없음."},
        {"HTML page", FakeReply::text("<html>busy</html>", 503, "text/html"), "Exception: 알 수 없는 오류."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.route(kProbePath, c.reply);
        API api(url(kProbePath));
        // Folds success and failure into one string, so a single column of the table can hold
        // either.
        EXPECT_EQ(outcomeOf(api.getRawResponse(), [](const QString &body) { return body; }), QString::fromUtf8(c.result));
        EXPECT_EQ(server.requests().size(), 1);
        EXPECT_TRUE(server.requests().first().header("Content-Type").isEmpty());
    }
    // The log is not cleared between cases, so this looks for the line among all that the loop
    // wrote.
    EXPECT_TRUE(log.contains(QStringLiteral("통신후 데이터 처리 실패. regexp : ")));
}

// Without an answer the raw request gives up after 15 seconds in all, checked to the millisecond.
TEST_F(AccountApiTest, TheClientIpPageFailsOnSilenceAndOnTransportErrors)
{
    server.route(kProbePath, FakeReply::never());
    API silent(url(kProbePath));
    auto task = silent.getRawResponse();
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));
    time.advance(14999);
    EXPECT_FALSE(task.isReady());
    time.advance(1);
    EXPECT_EQ(failureOf(std::move(task)), kTimeoutText);

    API refused(QUrl(QStringLiteral("http://127.0.0.1:%1/ip").arg(fakes::FakeHttpServer::closedPort())));
    // Unlike a parsed request, which ends with the fixed connection message, this failure carries
    // the name of the transport error. Only its beginning is compared.
    EXPECT_TRUE(failureOf(refused.getRawResponse())
                    .startsWith(QStringLiteral("HttpException: http request raw response error : ConnectionRefusedError")));
}

} // namespace
