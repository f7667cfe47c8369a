#pragma once

#include "app/models/api_response.h"
#include "app/utils/logger.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

// Query parameters and headers keep the order in which the endpoint wrote them.
using QueryParams = QList<std::pair<QString, QString>>;
using HttpHeaders = QList<std::pair<QString, QString>>;

// The reply is valid JSON but not of the kind the endpoint reads (a list where an object
// is expected). It is not turned into a failed response: it reaches the caller.
class JsonKindError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A "value required" operation whose call failed: no result is produced.
class APIRequestFailed : public std::runtime_error
{
public:
    APIRequestFailed(const QString &endpoint, APIErrorType type);
    APIErrorType errorType() const { return m_type; }

private:
    APIErrorType m_type;
};

// A GET that has been sent. A wait that times out aborts it.
class APIRequest
{
public:
    struct State;
    APIRequest() = default;
    explicit APIRequest(std::shared_ptr<State> state)
        : m_state(std::move(state))
    {
    }
    const std::shared_ptr<State> &state() const { return m_state; }

private:
    std::shared_ptr<State> m_state;
};

// Everything the endpoints share that does not depend on the decoded JSON kind.
class APIBase
{
public:
    explicit APIBase(QString tag);
    virtual ~APIBase() = default;
    APIBase(const APIBase &) = delete;
    APIBase &operator=(const APIBase &) = delete;

    // The endpoint's address without query; the one thing an endpoint class overrides.
    virtual QUrl baseUrl() const = 0;

    std::chrono::milliseconds requestTimeout{5000};

    const QString &tag() const { return m_tag; }

    // The common headers, built at their first use from AuthManager and never rebuilt.
    static const HttpHeaders &defaultHttpHeader();
    static void resetDefaultHttpHeaderForTesting();

    static QString getQueryString(const QueryParams &params);
    // A value as the server gets it: every straight apostrophe as '‘' (U+2018), and what UTF-8
    // cannot carry (a half of a surrogate pair, as a cut emoji leaves) as the encoder writes it.
    // The query builder sends every value so, and whatever asks whether the server holds a
    // value sent (a read-back, an echo, the identity of a post) compares this form.
    static QString wireText(const QString &text);

    APIRequest getRequest(std::optional<HttpHeaders> head = std::nullopt, std::optional<QueryParams> params = std::nullopt);
    APIRequest httpGet(const QUrl &uri, std::optional<HttpHeaders> head = std::nullopt);

protected:
    enum class FailureKind {
        none,
        timeout,
        httpError,
        noResponse
    };
    struct RawOutcome
    {
        FailureKind failure = FailureKind::none;
        QByteArray body;
    };

    // Waits at most requestTimeout for the reply, then aborts it (steps 1-2 of one attempt).
    QCoro::Task<RawOutcome> waitForReply(APIRequest request);
    // Turns a failed wait into its error kind, writing its log lines (steps 3-5).
    QCoro::Task<APIErrorType> classifyFailure(FailureKind failure);

    enum class DecodeFailure {
        none,
        format
    };
    // Parses a non-empty body; throws JsonKindError for valid JSON of another kind.
    static DecodeFailure parseBody(const QByteArray &body, bool expectObject, QJsonDocument &out);
    void logFormatFailure(const QString &expectedKind) const;

private:
    QString m_tag;
};

template<typename T>
constexpr bool isJsonKind = std::is_same_v<T, QJsonObject> || std::is_same_v<T, QJsonArray>;

template<typename T = QJsonObject>
class API : public APIBase
{
    static_assert(isJsonKind<T>, "an endpoint reads a JSON object or a JSON list");

public:
    using APIBase::APIBase;

    static QString expectedKindName()
    {
        return std::is_same_v<T, QJsonObject> ? QStringLiteral("JSON object") : QStringLiteral("JSON list");
    }

    // retryLimit is accepted for the callers' sake; exactly one attempt is made.
    QCoro::Task<APIResponse<T>> getResponse(APIRequest request, int retryLimit = 1)
    {
        Q_UNUSED(retryLimit);
        Logger::debug(tag(), QStringLiteral("data request."));
        co_return co_await _getResponse(std::move(request));
    }

    QCoro::Task<APIResponse<T>> _getResponse(APIRequest request)
    {
        APIResponse<T> result;
        const RawOutcome outcome = co_await waitForReply(std::move(request));
        if (outcome.failure != FailureKind::none) {
            result.errorType = co_await classifyFailure(outcome.failure);
            co_return result;
        }
        std::optional<T> decoded = _bodyToJson(outcome.body);
        if (!decoded) {
            logFormatFailure(expectedKindName());
            result.errorType = APIErrorType::invalidResponse;
            co_return result;
        }
        result.success = true;
        result.value = std::move(decoded);
        co_return result;
    }

    // Empty body: an empty value of the kind. Not UTF-8 or not JSON: nothing. Valid JSON of
    // another kind: throws JsonKindError.
    static std::optional<T> _bodyToJson(const QByteArray &body)
    {
        if (body.isEmpty())
            return T{};
        QJsonDocument doc;
        if (parseBody(body, std::is_same_v<T, QJsonObject>, doc) != DecodeFailure::none)
            return std::nullopt;
        if constexpr (std::is_same_v<T, QJsonObject>)
            return doc.object();
        else
            return doc.array();
    }
};
