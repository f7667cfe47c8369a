/*
 * Runs the shared request path of the endpoint classes through a minimal endpoint of its own
 * against a fake HTTP server, and checks how answers are classified, how silence and broken
 * connections end, and which bytes and headers leave. The usual test registers a reply, runs a
 * ProbeEndpoint coroutine to its end and compares the response with what the server and the log
 * recorded. The timing tests keep the task themselves and move a virtual clock once the request
 * has arrived. Server, log, connectivity and user number are state of the fixture, so a loop that
 * counts entries per case clears them first.
 */
#include "app/apis/api_base.h"
#include "app/apis/api_user_agent.h"
#include "platform/app_config.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_time.h"
#include "tests/app/apis/endpoint_test.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/test_helpers.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace testing_support;
using fakes::FakeReply;

namespace {

QByteArray expectedUserAgent(int userNo = 0)
{
    return userAgentOf(userNo).toUtf8();
}

// Adds only a name and an address to API<QJsonObject>, so what the tests observe is the behaviour
// of the base. The name turns up as the "[ProbeEndpoint]" tag that the log checks search for;
// renaming it breaks them.
class ProbeEndpoint final : public API<QJsonObject>
{
public:
    explicit ProbeEndpoint(QUrl url)
        : API(QStringLiteral("ProbeEndpoint"))
        , m_url(std::move(url))
    {
    }
    QUrl baseUrl() const override { return m_url; }

    // The parameters are taken by value because a coroutine can outlive the caller's temporaries;
    // a reference could dangle after the first suspension. Passing nullopt as headers selects the
    // common ones.
    QCoro::Task<APIResponse<QJsonObject>> getData(QueryParams params)
    {
        co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 3);
    }
    QCoro::Task<APIResponse<QJsonObject>> getDataWithHead(HttpHeaders head)
    {
        co_return co_await getResponse(getRequest(std::move(head)), 1);
    }

private:
    QUrl m_url;
};

// Collects what Qt itself prints (its warnings do not go through the application's log)
// while it lives.
class QtMessageCapture
{
public:
    // Qt returns the handler being replaced, which is kept for the destructor. The list is static
    // and outlives each capture, so without the clear a second capture would still hold the text
    // of the first.
    QtMessageCapture()
        : m_previous(qInstallMessageHandler(&QtMessageCapture::record))
    {
        messages().clear();
    }
    ~QtMessageCapture() { qInstallMessageHandler(m_previous); }
    // A copy would put the old handler back a second time, on its own destruction, and could end a
    // capture that is still in use.
    QtMessageCapture(const QtMessageCapture &) = delete;
    QtMessageCapture &operator=(const QtMessageCapture &) = delete;

    // Static because a Qt message handler is a plain function pointer: record() gets no object and
    // needs another way to reach the list.
    static QStringList &messages()
    {
        static QStringList list;
        return list;
    }

private:
    static void record(QtMsgType, const QMessageLogContext &, const QString &text) { messages().append(text); }

    QtMessageHandler m_previous;
};

class ApiBaseTest : public EndpointTest
{
protected:
    QUrl url(const QString &path = QStringLiteral("/50/01/Probe.asp")) const
    {
        return platform::AppConfig::join(server.origin(), path);
    }

    // The reply is registered before the request starts, and runTask returns only with the
    // finished response, so the local endpoint outlives the coroutine that runs on it.
    APIResponse<QJsonObject> call(const FakeReply &reply, QueryParams params = {})
    {
        server.route(QStringLiteral("/50/01/Probe.asp"), reply);
        ProbeEndpoint api(url());
        return runTask(api.getData(std::move(params)));
    }
};

// The status plays no part: an empty body succeeds with 200 and with 500, and an object succeeds
// even with 404. A body that cannot be read as JSON ends as invalidResponse.
TEST_F(ApiBaseTest, RepliesAreClassifiedByBodyNotByStatus)
{
    struct Case
    {
        const char *name;
        FakeReply reply;
        bool success;
        APIErrorType error;
        QJsonObject value;
    };
    // An empty body still yields a value, namely an empty object. The bytes \xff and \xfe never
    // occur in valid UTF-8, so that case has correct JSON punctuation around unreadable text.
    const Case cases[] = {
        {"empty body 200", FakeReply::text("", 200), true, APIErrorType::none, {}},
        {"empty body 500", FakeReply::text("", 500), true, APIErrorType::none, {}},
        {"JSON object with 404", FakeReply::json(R"({"Result":"SUC"})", 404), true, APIErrorType::none, {{"Result", "SUC"}}},
        {"JSON object with 200", FakeReply::json(R"({"a":1,"b":"한글"})"), true, APIErrorType::none, {{"a", 1}, {"b", "한글"}}},
        // clang-format off
        {"HTML page with 500", FakeReply::text("<html><body>error</body></html>", 500, "text/html"), false,
         APIErrorType::invalidResponse, {}},
        {"not UTF-8", FakeReply::bytes(QByteArray("{\"a\":\"\xff\xfe\"}"), "application/json"), false,
         APIErrorType::invalidResponse, {}},
        // clang-format on
        {"truncated JSON", FakeReply::json(R"({"a":)"), false, APIErrorType::invalidResponse, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        const auto response = call(c.reply);
        EXPECT_EQ(response.success, c.success);
        EXPECT_EQ(response.errorType, c.error);
        EXPECT_EQ(response.value.has_value(), c.success);
        // EXPECT does not stop the test, so the optional is checked again before it is
        // dereferenced.
        if (response.value) {
            EXPECT_EQ(*response.value, c.value);
        }
        if (c.error == APIErrorType::invalidResponse) {
            EXPECT_TRUE(log.contains(QStringLiteral("[ProbeEndpoint] failed api response to object: data is not JSON object")));
        }
    }
    // Seven cases, seven requests: neither a 500 nor an unreadable body makes the endpoint ask
    // again.
    EXPECT_EQ(server.requests().size(), std::size(cases));
}

// Well-formed JSON that is not an object leaves the task as an exception, whereas malformed JSON
// comes back as a failed response.
TEST_F(ApiBaseTest, JsonOfTheWrongKindFailsTheCallWithAnError)
{
    for (const QByteArray &body : {QByteArray("[]"), QByteArray("[{\"a\":1}]"), QByteArray("42"), QByteArray("\"text\"")}) {
        SCOPED_TRACE(body.toStdString());
        server.route(QStringLiteral("/50/01/Probe.asp"), FakeReply::json(body));
        ProbeEndpoint api(url());
        EXPECT_THROW(runTask(api.getData({})), JsonKindError);
    }
}

// The same silence gives two errors, told apart by the connectivity kind: with wifi it is a
// timeout, with no connection an unstable network.
TEST_F(ApiBaseTest, NoAnswerWithinFiveSecondsIsATimeoutOrAnUnstableNetwork)
{
    struct Case
    {
        platform::ConnectivityKind kind;
        APIErrorType expected;
        const char *warning;
    };
    const Case cases[] = {
        {platform::ConnectivityKind::wifi, APIErrorType::timeout, "api response is timeout."},
        {platform::ConnectivityKind::none, APIErrorType::unstableNetwork, "failed to get api response. unstable network"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.warning);
        const QtMessageCapture qtMessages;
        fakes::VirtualTime time;
        connectivity.setKind(c.kind);
        server.clearRequests();
        log.clear();
        server.route(QStringLiteral("/50/01/Probe.asp"), FakeReply::never());
        ProbeEndpoint api(url());
        auto task = api.getData({});
        // The clock may move only after the request has reached the server; otherwise the limit
        // could pass before anything was sent and the count of one would prove nothing.
        ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));

        // Pins the limit to the millisecond: at 4999 the task is still pending, and 4999 + 1 =
        // 5000 completes it.
        time.advance(4999);
        EXPECT_FALSE(task.isReady());
        time.advance(1);
        ASSERT_TRUE(task.isReady());
        const auto response = runTask(std::move(task));
        EXPECT_FALSE(response.success);
        EXPECT_EQ(response.errorType, c.expected);
        EXPECT_FALSE(response.value);
        EXPECT_EQ(log.count(QString::fromUtf8(c.warning)), 1);
        EXPECT_EQ(server.requests().size(), 1);
        // The given-up reply is not read: Qt has nothing to complain about.
        const QString printed = QtMessageCapture::messages().join(QLatin1Char('\n'));
        EXPECT_FALSE(printed.contains(QStringLiteral("device not open"))) << printed.toStdString();
    }
}

TEST_F(ApiBaseTest, ALateAnswerAfterTheTimeoutIsIgnored)
{
    fakes::VirtualTime time;
    server.route(QStringLiteral("/50/01/Probe.asp"), FakeReply::json(R"({"late":true})").delayed(200));
    ProbeEndpoint api(url());
    auto task = api.getData({});
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));
    time.advance(5000);
    const auto response = runTask(std::move(task));
    EXPECT_EQ(response.errorType, APIErrorType::timeout);

    // The request was given up: its answer reaches nobody and is not asked for again.
    QTest::qWait(400);
    // The event loop has now run for 400 ms, twice the 200 given to delayed(), so a late answer
    // had time to arrive before these counts are taken.
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(log.count(QStringLiteral("api response is timeout.")), 1);
}

// The network layer opens only a few connections per server. Requests nobody waits for
// any more must give theirs back, or later requests to that server never leave.
TEST_F(ApiBaseTest, TimedOutRequestsDoNotBlockTheirServer)
{
    fakes::VirtualTime time;
    server.route(QStringLiteral("/hang"), FakeReply::never());
    server.route(QStringLiteral("/answer"), FakeReply::json(R"({"ok":true})"));
    // Declared before the vector of tasks: locals are destroyed in reverse order, so the
    // coroutines go before the endpoint they run on.
    ProbeEndpoint hanging(url(QStringLiteral("/hang")));
    std::vector<QCoro::Task<APIResponse<QJsonObject>>> hung;
    for (int i = 0; i < 7; ++i)
        hung.push_back(hanging.getData({}));
    // Waits for six of the seven because Qt opens at most six parallel HTTP/1.1 connections per
    // host; the seventh may stay queued and never show up here.
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo(QStringLiteral("/hang")).size() >= 6; }));

    time.advance(5000);
    // All seven must end at the limit, including one that was still waiting for a connection.
    for (auto &task : hung) {
        ASSERT_TRUE(task.isReady());
        EXPECT_EQ(runTask(std::move(task)).errorType, APIErrorType::timeout);
    }

    // Same host and port as the hanging requests, only another path, so it competes for the same
    // connections. The clock stands still from here on, so this request cannot end by timing out.
    ProbeEndpoint answering(url(QStringLiteral("/answer")));
    auto task = answering.getData({});
    ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
    const auto response = runTask(std::move(task));
    EXPECT_TRUE(response.success);
    EXPECT_EQ(response.value, (QJsonObject{{"ok", true}}));
}

TEST_F(ApiBaseTest, TransportFailuresAreHttpErrorsWithTwoErrorLines)
{
    const QUrl refused(QStringLiteral("http://127.0.0.1:%1/50/01/Probe.asp").arg(fakes::FakeHttpServer::closedPort()));
    ProbeEndpoint refusedApi(refused);
    const auto response = runTask(refusedApi.getData({}));
    EXPECT_FALSE(response.success);
    EXPECT_EQ(response.errorType, APIErrorType::httpError);
    const QStringList lines = log.plainLines().filter(QStringLiteral("[ProbeEndpoint]"));
    // Guards the index size() - 2 below. The expected order is the named error first and the
    // general line last; the first is one log entry that contains a line break itself.
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.at(lines.size() - 2).contains(QStringLiteral("ProbeEndpoint._getResponse\nConnectionRefusedError")));
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("api response error")));

    log.clear();
    const auto closed = call(FakeReply::closeWithoutAnswer());
    EXPECT_EQ(closed.errorType, APIErrorType::httpError);
    EXPECT_EQ(log.count(QStringLiteral("api response error")), 1);
}

TEST_F(ApiBaseTest, QueryValuesAreEncodedByteForByte)
{
    const QueryParams params{
        {QStringLiteral("plain"), QStringLiteral("AZaz09-_.!~*()")},
        {QStringLiteral("apostrophe"), QStringLiteral("it's")},
        {QStringLiteral("blank"), QStringLiteral("a b")},
        {QStringLiteral("amp"), QStringLiteral("a&b")},
        {QStringLiteral("mixed"), QStringLiteral("& = + # % ' 한글\n")},
        {QStringLiteral("key's"), QStringLiteral("x")},
        {QStringLiteral("empty"), QString()},
    };
    // Pairs keep their order and a space becomes %20, not a plus sign. An apostrophe in a value
    // turns into U+2018, in UTF-8 E2 80 98, so "it's" gives it%E2%80%98s, while the one in the key
    // "key's" stays as it is.
    const QString expected = QStringLiteral(
        "plain=AZaz09-_.!~*()"
        "&apostrophe=it%E2%80%98s"
        "&blank=a%20b"
        "&amp=a%26b"
        "&mixed=%26%20%3D%20%2B%20%23%20%25%20%E2%80%98%20%ED%95%9C%EA%B8%80%0A"
        "&key's=x"
        "&empty=");
    EXPECT_EQ(APIBase::getQueryString(params), expected);

    const auto response = call(FakeReply::json("{}"), params);
    ASSERT_TRUE(response.success);
    const auto request = server.requests().last();
    EXPECT_EQ(QString::fromLatin1(request.rawQuery), expected);
    EXPECT_EQ(request.queryKeys(), (QStringList{"plain", "apostrophe", "blank", "amp", "mixed", "key's", "empty"}));
    EXPECT_EQ(request.queryValue(QStringLiteral("mixed")), QStringLiteral("& = + # % \u2018 한글\n"));

    // The URI line is written before "data request.".
    const QStringList lines = log.plainLines();
    // QStringList::indexOf matches a regular expression against the whole entry, hence the ".*" at
    // both ends.
    const auto uriLine = lines.indexOf(QRegularExpression(QStringLiteral(".*Probe\\.asp\\?plain=.*")));
    const auto requestLine = lines.indexOf(QRegularExpression(QStringLiteral("^[A-Z]+ +\\[ProbeEndpoint\\] data request\\.$")));
    // A missing line has index -1, which would pass the comparison below as "earlier"; this check
    // rules that out.
    ASSERT_GE(uriLine, 0);
    EXPECT_LT(uriLine, requestLine);
}

// The wire form of a text is what the server decodes from the query: every check of a post
// compares it.
TEST_F(ApiBaseTest, TheWireFormIsWhatTheServerGets)
{
    const QString values[] = {
        QStringLiteral("it's ok"),
        QStringLiteral("\u2018quoted\u2019 'plain'"),
        QStringLiteral("  blanks around  "),
        QStringLiteral("a line\nbreak"),
        QStringLiteral("좋아요 😀"),
        QString::fromUtf16(u"cut \xD83D"), // an emoji cut in half at a field's limit
    };
    QueryParams params;
    for (qsizetype i = 0; i < qsizetype(std::size(values)); ++i)
        params.append({QStringLiteral("v%1").arg(i), values[i]});
    const auto response = call(FakeReply::json("{}"), params);
    ASSERT_TRUE(response.success);
    const auto request = server.requests().last();
    for (qsizetype i = 0; i < qsizetype(std::size(values)); ++i) {
        SCOPED_TRACE(values[i].toStdString());
        const QString wire = APIBase::wireText(values[i]);
        EXPECT_EQ(request.queryValue(QStringLiteral("v%1").arg(i)), wire);
        EXPECT_FALSE(wire.contains(QLatin1Char('\'')));
        // Converting twice changes nothing, so text that is already in wire form can go through
        // the same function before a comparison.
        EXPECT_EQ(APIBase::wireText(wire), wire);
    }
    EXPECT_EQ(APIBase::wireText(QStringLiteral("it's")), QStringLiteral("it\u2018s"));
}

// The second call creates a new ProbeEndpoint and still sends user number 0, not 4321, so the
// headers are kept outside the endpoint object.
TEST_F(ApiBaseTest, CommonHeadersAreBuiltOnceWithTheUserNumberOfTheFirstRequest)
{
    ASSERT_TRUE(call(FakeReply::json("{}")).success);
    userNo = 4321;
    ASSERT_TRUE(call(FakeReply::json("{}")).success);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    for (const auto &request : requests) {
        EXPECT_EQ(request.method, QStringLiteral("GET"));
        EXPECT_EQ(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        EXPECT_EQ(request.header("user-agent"), expectedUserAgent(0));
    }
}

// The given map is not merged with the common headers: Content-Type, which it does not name, is
// absent from the request.
TEST_F(ApiBaseTest, AGivenHeaderMapReplacesTheCommonHeaders)
{
    server.route(QStringLiteral("/50/01/Probe.asp"), FakeReply::json("{}"));
    ProbeEndpoint api(url());
    const auto response = runTask(api.getDataWithHead({{QStringLiteral("user-agent"), QStringLiteral("Rozizi/3/1.2.3/0")}}));
    ASSERT_TRUE(response.success);
    const auto request = server.requests().last();
    EXPECT_EQ(request.header("user-agent"), QByteArray("Rozizi/3/1.2.3/0"));
    EXPECT_TRUE(request.header("Content-Type").isEmpty());
    EXPECT_TRUE(request.rawQuery.isEmpty());
}

TEST_F(ApiBaseTest, TheCommonHeadersNeedTheUserAgentOfTheDevice)
{
    apiuseragent::setSource(nullptr);
    // Without this reset, headers built earlier would be returned and the missing source would go
    // unnoticed.
    APIBase::resetDefaultHttpHeaderForTesting();
    EXPECT_THROW(APIBase::defaultHttpHeader(), UserAgentUnavailable);
    apiuseragent::setSource([] { return QStringLiteral("Rozizi/3/7/12"); });
    // The failed attempt left nothing behind: once a source is set, the next call builds the
    // headers, with the user agent as the second entry.
    EXPECT_EQ(APIBase::defaultHttpHeader().at(1).second, QStringLiteral("Rozizi/3/7/12"));
}

} // namespace
