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

#include <optional>

// An endpoint test: every server of the configuration points at one fake server, the
// device is initialised and the log is captured.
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

    // Every path answers with this reply from now on.
    void answerAll(const fakes::FakeReply &reply)
    {
        server.setFallback([reply](const fakes::RecordedRequest &) { return reply; });
    }
    void answerAll(const char *json) { answerAll(fakes::FakeReply::json(json)); }
    // A call that fails at once: the connection closes without an answer.
    void failAll() { answerAll(fakes::FakeReply::closeWithoutAnswer()); }

    fakes::RecordedRequest lastRequest() const
    {
        const auto requests = server.requests();
        return requests.isEmpty() ? fakes::RecordedRequest{} : requests.last();
    }

    static QJsonObject obj(const char *json) { return QJsonDocument::fromJson(json).object(); }

    testing_support::LogCapture log;
    fakes::FakeConnectivity connectivity;
    fakes::FakeHttpServer server;
    std::optional<testing_support::ScopedConfig> config;
};
