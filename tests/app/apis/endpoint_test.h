#pragma once

#include "app/apis/api_base.h"
#include "app/apis/api_user_agent.h"
#include "app/models/model_json.h"
#include "testkit/fake_http_server.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"

#include <QJsonDocument>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using QueryPairs = QList<std::pair<QString, QString>>;

// One endpoint call (which checks its own result) and the request it must send: the path
// and every query pair, decoded, in the order sent.
struct RequestCase
{
    const char *name;
    std::function<void()> call;
    QString path;
    QueryPairs query;
};

inline QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// One "key=value" line per pair, for readable failures.
inline std::string describe(const QueryPairs &query)
{
    std::string out;
    for (const auto &[key, value] : query)
        out += key.toStdString() + '=' + value.toStdString() + '\n';
    return out;
}

// The user agent of the desktop device (type 3) of this build with the member number.
inline QString userAgentOf(int userNo)
{
    const QString build = QString::fromLatin1(DOD_PRODUCT_VERSION).section(QLatin1Char('+'), 1);
    return QStringLiteral("Rozizi/3/%1/%2").arg(build).arg(userNo);
}

// An endpoint test: every server of the configuration points at one fake server, the
// device is known (the user agent carries userNo) and the log is captured.
class EndpointTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        APIBase::resetDefaultHttpHeaderForTesting();
        apiuseragent::setSource([this] { return userAgentOf(userNo); });
        ASSERT_TRUE(server.listen());
        config.emplace(testing_support::ScopedConfig::allAt(server.origin()));
    }
    void TearDown() override
    {
        config.reset();
        APIBase::resetDefaultHttpHeaderForTesting();
        apiuseragent::setSource(nullptr);
    }

    // The signed-in member's number as the user agent gives it.
    int userNo = 0;

    // Every path answers with this reply from now on.
    void answerAll(const fakes::FakeReply &reply)
    {
        server.setFallback([reply](const fakes::RecordedRequest &) { return reply; });
    }
    void answerAll(const char *json) { answerAll(fakes::FakeReply::json(json)); }
    // A call that fails at once: the connection closes without an answer.
    void failAll() { answerAll(fakes::FakeReply::closeWithoutAnswer()); }
    void reply(const QString &path, const QByteArray &json) { server.route(path, fakes::FakeReply::json(json)); }

    // A reply that fails the call: a body that is not JSON.
    static fakes::FakeReply failingReply() { return fakes::FakeReply::text("<html>busy</html>", 500, "text/html"); }

    // Every server becomes unreachable: each call fails (connection refused).
    void makeUnreachable()
    {
        config.reset();
        const QUrl closed(QStringLiteral("http://127.0.0.1:%1").arg(fakes::FakeHttpServer::closedPort()));
        config.emplace(testing_support::ScopedConfig::allAt(closed));
    }

    fakes::RecordedRequest lastRequest() const
    {
        const auto requests = server.requests();
        return requests.isEmpty() ? fakes::RecordedRequest{} : requests.last();
    }

    // Runs each case and checks that it sent exactly its one GET.
    void runRequests(const std::vector<RequestCase> &cases)
    {
        for (const RequestCase &c : cases) {
            SCOPED_TRACE(c.name);
            server.clearRequests();
            c.call();
            const auto requests = server.requests();
            ASSERT_EQ(requests.size(), 1);
            const fakes::RecordedRequest &request = requests.first();
            EXPECT_EQ(request.method, QStringLiteral("GET"));
            EXPECT_EQ(request.path, c.path);
            EXPECT_EQ(describe(request.query), describe(c.query));
            if (c.query.isEmpty()) {
                EXPECT_FALSE(request.target.contains('?')) << request.target.toStdString();
            }
        }
    }

    // The same, with every path answering "SUC".
    void expectRequests(const std::vector<RequestCase> &cases)
    {
        answerAll(R"({"Result":"SUC"})");
        runRequests(cases);
    }

    // Runs each call against an unreachable server.
    void runUnreachable(const QList<std::pair<const char *, std::function<void()>>> &cases)
    {
        makeUnreachable();
        for (const auto &[name, call] : cases) {
            SCOPED_TRACE(name);
            call();
        }
    }

    testing_support::LogCapture log;
    fakes::FakeConnectivity connectivity;
    fakes::FakeHttpServer server;
    std::optional<testing_support::ScopedConfig> config;
};
