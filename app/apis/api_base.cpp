#include "app/apis/api_base.h"

#include "app/apis/api_user_agent.h"
#include "platform/network_access.h"
#include "platform/platform_services.h"
#include "toolkit/completer.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>

struct APIRequest::State
{
    QPointer<QNetworkReply> reply;
    // Completed with true when the reply finished, false when the wait timed out; the
    // first of the two wins.
    toolkit::Completer<bool> race;
    bool hasStatus = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    QByteArray body;
};

namespace {

std::optional<HttpHeaders> &headerSlot()
{
    static std::optional<HttpHeaders> headers;
    return headers;
}

QNetworkAccessManager &network()
{
    return platform::networkAccessManager();
}

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
           || c == '.' || c == '!' || c == '~' || c == '*' || c == '\'' || c == '(' || c == ')';
}

QString encodeComponent(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QString out;
    out.reserve(utf8.size() * 3);
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out.append(QLatin1Char(static_cast<char>(c)));
        } else {
            out.append(QLatin1Char('%'));
            out.append(QLatin1Char(hex[c >> 4]));
            out.append(QLatin1Char(hex[c & 0x0F]));
        }
    }
    return out;
}

} // namespace

APIRequestFailed::APIRequestFailed(const QString &endpoint, APIErrorType type)
    : std::runtime_error((endpoint + QStringLiteral(": request failed (") + toString(type) + QLatin1Char(')')).toStdString())
    , m_type(type)
{
}

APIBase::APIBase(QString tag)
    : m_tag(std::move(tag))
{
}

const HttpHeaders &APIBase::defaultHttpHeader()
{
    auto &slot = headerSlot();
    if (!slot) {
        // Before the device is known there is no user agent and this throws, so the map is
        // never built from missing values.
        slot = HttpHeaders{
            {QStringLiteral("Content-Type"), QStringLiteral("application/x-www-form-urlencoded")},
            {QStringLiteral("user-agent"), apiuseragent::current()},
        };
    }
    return *slot;
}

void APIBase::resetDefaultHttpHeaderForTesting()
{
    headerSlot().reset();
}

QString APIBase::wireText(const QString &text)
{
    QString wire = text;
    wire.replace(QChar(0x0027), QChar(0x2018));
    return QString::fromUtf8(wire.toUtf8());
}

QString APIBase::getQueryString(const QueryParams &params)
{
    QString query;
    for (const auto &[key, value] : params) {
        if (!query.isEmpty())
            query.append(QLatin1Char('&'));
        query.append(encodeComponent(key));
        query.append(QLatin1Char('='));
        query.append(encodeComponent(wireText(value)));
    }
    return query;
}

APIRequest APIBase::getRequest(std::optional<HttpHeaders> head, std::optional<QueryParams> params)
{
    QUrl uri = baseUrl();
    if (params)
        uri.setQuery(getQueryString(*params), QUrl::StrictMode);
    return httpGet(uri, std::move(head));
}

APIRequest APIBase::httpGet(const QUrl &uri, std::optional<HttpHeaders> head)
{
    Logger::debug(m_tag, uri.toString(QUrl::FullyEncoded));
    const HttpHeaders &headers = head ? *head : defaultHttpHeader();

    QNetworkRequest request(uri);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name.toUtf8(), value.toUtf8());

    auto state = std::make_shared<APIRequest::State>();
    QNetworkReply *reply = network().get(request);
    state->reply = reply;
    // The state is kept by the connection until the reply finishes (or is aborted when the
    // wait ends), then released.
    QObject::connect(reply, &QNetworkReply::finished, reply, [state, reply]() mutable {
        state->hasStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        state->error = reply->error();
        if (state->error != QNetworkReply::NoError)
            state->errorText = QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(state->error))
                               + QStringLiteral(": ") + reply->errorString();
        // An aborted reply is closed and has nothing to read; reading it would only make Qt
        // warn that the device is not open.
        if (reply->isOpen())
            state->body = reply->readAll();
        reply->deleteLater();
        auto race = state->race;
        state.reset(); // break the cycle before anyone resumes
        race.complete(true);
    });
    return APIRequest(std::move(state));
}

QCoro::Task<APIBase::RawOutcome> APIBase::waitForReply(APIRequest request)
{
    auto state = request.state();
    auto race = state->race;
    auto timer = platform::scheduler().singleShot(requestTimeout.count(), [race]() mutable { race.complete(false); });
    const bool finished = co_await race;
    timer.cancel();

    RawOutcome outcome;
    if (!finished) {
        // A request left running keeps one of the few connections the network layer opens
        // per server; enough of them unanswered would block every later request there.
        // Aborting finishes the reply at once, which releases its state.
        if (state->reply)
            state->reply->abort();
        outcome.failure = FailureKind::timeout;
        co_return outcome;
    }
    // A reply that carries an HTTP status is a response, whatever the status; Qt also flags
    // 4xx/5xx as errors, which must not count here.
    if (state->hasStatus) {
        outcome.body = state->body;
        co_return outcome;
    }
    if (state->error == QNetworkReply::OperationCanceledError || state->error == QNetworkReply::TimeoutError) {
        outcome.failure = FailureKind::timeout;
        co_return outcome;
    }
    if (state->error != QNetworkReply::NoError) {
        Logger::error(m_tag, QStringLiteral("#0 ") + m_tag + QStringLiteral("._getResponse\n") + state->errorText);
        outcome.failure = FailureKind::httpError;
        co_return outcome;
    }
    outcome.failure = FailureKind::noResponse;
    co_return outcome;
}

QCoro::Task<APIErrorType> APIBase::classifyFailure(FailureKind failure)
{
    switch (failure) {
    case FailureKind::timeout: {
        const QString tag = m_tag;
        const platform::ConnectivityKind kind = co_await platform::connectivity().checkConnectivity();
        if (kind == platform::ConnectivityKind::none) {
            Logger::warning(tag, QStringLiteral("failed to get api response. unstable network"));
            co_return APIErrorType::unstableNetwork;
        }
        Logger::warning(tag, QStringLiteral("api response is timeout."));
        co_return APIErrorType::timeout;
    }
    case FailureKind::httpError:
        Logger::error(m_tag, QStringLiteral("api response error"));
        co_return APIErrorType::httpError;
    case FailureKind::noResponse:
    case FailureKind::none:
        break;
    }
    Logger::warning(m_tag, QStringLiteral("api response is null."));
    co_return APIErrorType::invalidResponse;
}

APIBase::DecodeFailure APIBase::parseBody(const QByteArray &body, bool expectObject, QJsonDocument &out)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (utf8.hasError())
        return DecodeFailure::format;

    QJsonParseError error{};
    out = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        // Qt only parses an object or a list at the top; a lone number, text or literal is
        // still valid JSON, just of the wrong kind.
        QJsonParseError wrapped{};
        const QJsonDocument probe = QJsonDocument::fromJson(QByteArray("[") + body + QByteArray("]"), &wrapped);
        if (wrapped.error == QJsonParseError::NoError && probe.array().size() == 1)
            throw JsonKindError("the reply is a JSON value where a JSON " + std::string(expectObject ? "object" : "list")
                                + " is expected");
        return DecodeFailure::format;
    }
    if (expectObject && !out.isObject())
        throw JsonKindError("the reply is a JSON list where a JSON object is expected");
    if (!expectObject && !out.isArray())
        throw JsonKindError("the reply is a JSON object where a JSON list is expected");
    return DecodeFailure::none;
}

void APIBase::logFormatFailure(const QString &expectedKind) const
{
    Logger::error(m_tag, QStringLiteral("failed api response to object: data is not ") + expectedKind);
}
