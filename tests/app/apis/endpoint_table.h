#pragma once

// A fixture for tables of endpoint operations over the fake app-data server: each case runs
// one operation (checking its result itself) and names the request it must have sent.

#include "app/apis/api_base.h"
#include "app/managers/manager_auth.h"
#include "app/models/model_json.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace endpoint_table {

using Query = QList<std::pair<QString, QString>>;

struct RequestCase
{
    const char *name;
    std::function<void()> call; // runs the operation and checks what it gives
    QString path;
    Query query; // decoded pairs, in the order sent
};

// One "key=value" line per pair, for readable failures.
inline std::string describe(const Query &query)
{
    std::string out;
    for (const auto &[key, value] : query)
        out += key.toStdString() + '=' + value.toStdString() + '\n';
    return out;
}

class EndpointTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AuthManager::resetForTesting();
        APIBase::resetDefaultHttpHeaderForTesting();
        AuthManager::initializeDevice();
        ASSERT_TRUE(server.listen());
        config = std::make_unique<testing_support::ScopedConfig>(testing_support::ScopedConfig::allAt(server.origin()));
    }
    void TearDown() override
    {
        config.reset();
        APIBase::resetDefaultHttpHeaderForTesting();
        AuthManager::resetForTesting();
    }

    void reply(const QString &path, const QByteArray &json) { server.route(path, fakes::FakeReply::json(json)); }

    // Every server becomes unreachable: each call fails (connection refused).
    void makeUnreachable()
    {
        config.reset();
        const QUrl closed(QStringLiteral("http://127.0.0.1:%1").arg(fakes::FakeHttpServer::closedPort()));
        config = std::make_unique<testing_support::ScopedConfig>(testing_support::ScopedConfig::allAt(closed));
    }

    void runRequests(const QList<RequestCase> &cases)
    {
        for (const RequestCase &c : cases) {
            SCOPED_TRACE(c.name);
            server.clearRequests();
            c.call();
            const auto requests = server.requests();
            ASSERT_EQ(requests.size(), 1);
            EXPECT_EQ(requests.first().method, QStringLiteral("GET"));
            EXPECT_EQ(requests.first().path, c.path);
            EXPECT_EQ(describe(requests.first().query), describe(c.query));
        }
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
    fakes::FakeHttpServer server;
    std::unique_ptr<testing_support::ScopedConfig> config;
};

} // namespace endpoint_table
