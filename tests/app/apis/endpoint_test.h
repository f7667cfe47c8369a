#pragma once

#include "app/apis/api_base.h"
#include "app/managers/manager_auth.h"
#include "app/models/model_json.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace endpoint_test {

using QueryPairs = QList<std::pair<QString, QString>>;

// One endpoint call and the request it must send: the path and every query pair in order.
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

// Endpoint tests against one fake server that stands in for every server.
class EndpointTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AuthManager::resetForTesting();
        APIBase::resetDefaultHttpHeaderForTesting();
        AuthManager::initializeDevice();
        ASSERT_TRUE(server.listen());
        config.emplace(testing_support::ScopedConfig::allAt(server.origin()));
    }
    void TearDown() override
    {
        config.reset();
        APIBase::resetDefaultHttpHeaderForTesting();
        AuthManager::resetForTesting();
    }

    // A reply that fails the call: a body that is not JSON.
    static fakes::FakeReply failingReply() { return fakes::FakeReply::text("<html>busy</html>", 500, "text/html"); }

    void expectRequests(const std::vector<RequestCase> &cases)
    {
        server.setFallback([](const fakes::RecordedRequest &) { return fakes::FakeReply::json(R"({"Result":"SUC"})"); });
        for (const RequestCase &c : cases) {
            SCOPED_TRACE(c.name);
            server.clearRequests();
            c.call();
            ASSERT_EQ(server.requests().size(), 1);
            const fakes::RecordedRequest request = server.requests().first();
            EXPECT_EQ(request.method, QStringLiteral("GET"));
            EXPECT_EQ(request.path, c.path);
            EXPECT_EQ(request.query, c.query);
            if (c.query.isEmpty()) {
                EXPECT_FALSE(request.target.contains('?')) << request.target.toStdString();
            }
        }
    }

    fakes::FakeConnectivity connectivity;
    fakes::FakeHttpServer server;
    std::optional<testing_support::ScopedConfig> config;
};

} // namespace endpoint_test
