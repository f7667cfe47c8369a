#pragma once

#include "account/src/core/api_exception.h"
#include "account/src/core/dev_log.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QUrl>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace vav_auth {

// The account package's own request layer. Its names match the application's endpoint
// base, but it is a separate set of types with its own behaviour (form posts, up to three
// waits for one reply, failures raised as exceptions); the two are never mixed.
enum class APIErrorType {
    none,
    timeout,
    httpError,
    invalidResponse
};

QString toString(APIErrorType type);

// The result of one call. Only a successful record leaves the layer.
struct APIResponse
{
    bool success = false;
    std::optional<QJsonObject> data;
    APIErrorType errorType = APIErrorType::none;
};

// A parameter value: absent (never sent), a text, or an integer (sent in decimal).
using ParamValue = std::variant<std::monostate, QString, int>;
// Parameters keep the order in which they are listed.
using Params = QList<std::pair<QString, ParamValue>>;

// What one call sends: method, address, time-out per wait and parameters.
struct RequestDescription
{
    QString method; // "GET" or "POST"
    QUrl baseUrl;
    int timeoutSecond = 5;
    Params params; // without absent values
};

// One member-service (or lookup) address. It keeps no state between calls, so one object
// serves any number of calls, overlapping ones included.
class API
{
public:
    explicit API(QUrl address);

    const QUrl &address() const { return m_address; }

    // Sends once, waits for the reply at most three times and hands the decoded object to
    // parse. A parse function that fails in any way fails the call with the parse failure.
    template<typename Parse>
    auto getParsedData(Parse parse, QString method = QStringLiteral("POST"), Params params = {}, int timeoutSecond = 5)
        -> QCoro::Task<std::invoke_result_t<Parse &, const QJsonObject &>>
    {
        using Result = std::invoke_result_t<Parse &, const QJsonObject &>;
        const qint64 started = nowMsecs();
        auto requesting = _request(std::move(method), std::move(params), timeoutSecond);
        const APIResponse response = co_await std::move(requesting);
        std::optional<Result> result;
        try {
            result.emplace(parse(*response.data));
        } catch (const std::exception &e) {
            logParseFailure(QString::fromUtf8(e.what()));
            throw FormatException(QStringLiteral("통신후 데이터 처리 실패."));
        } catch (...) {
            logParseFailure(QStringLiteral("unknown failure"));
            throw FormatException(QStringLiteral("통신후 데이터 처리 실패."));
        }
        logConsumeTime(started);
        co_return std::move(*result);
    }

    // One GET of the address whose plain-text reply ends with an IPv4 address.
    QCoro::Task<QString> getRawResponse();

    // The form encoding of a value: letters, digits and "*-._" unchanged, a blank as "+",
    // every other UTF-8 byte as %XX.
    static QString formEncode(const QString &text);
    static QString formEncode(const QList<std::pair<QString, QString>> &fields);

    // Hides the values of the service key and the password in a logged address or error text.
    static QString redacted(QString text);

    // A body accepted by getRawResponse ends with four dot-separated numbers from 0 to 255.
    static const QRegularExpression &clientIpPattern();
    // The IPv4 address at the end of such a body, if any.
    static std::optional<QString> trailingIPv4(const QString &body);

    static QString paramText(const ParamValue &value);

private:
    QCoro::Task<APIResponse> _request(QString method, Params params, int timeoutSecond);
    QCoro::Task<APIResponse> _httpCommunication(RequestDescription description);
    static QJsonObject _toJson(const QByteArray &reply);

    static qint64 nowMsecs(); // monotonic: for the time a request takes
    void logParseFailure(const QString &reason) const;
    void logConsumeTime(qint64 startedMsecs) const;

    QUrl m_address;
};

} // namespace vav_auth
