/*
 * Sends an HTTP request once, waits for its reply as a coroutine in up to three rounds, then turns
 * the body into a JSON object or a text ending in an IPv4 address. On the JSON path, _request logs
 * and filters the parameters and _httpCommunication encodes and sends them; getRawResponse sends a
 * bare GET. Both hand the reply to track, which fills a shared Pending when it finishes, and use
 * waitOnce to race that against a timer. A wait that times out leaves the request running, so a
 * later one can still pick up the answer.
 */
#include "account/src/core/api_base.h"

#include "platform/platform_services.h"
#include "toolkit/completer.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QStringList>

namespace vav_auth {

namespace {

constexpr auto kTag = "API";
// Rounds of waiting on one sent request; none of them sends it again.
constexpr int kWaits = 3;
constexpr qint64 kRawWaitMsecs = 5000;

const QString kTimeoutMessage = QStringLiteral("통신 허용시간 초과.\n인터넷 연결상태를 확인후\n재시도하세요.");
// listenerText holds the same text as its own literal, so the two must be changed together.
const QString kConnectionMessage = QStringLiteral("통신 연결 실패.\n인터넷 연결상태를 확인후\n재시도하세요.");

QNetworkAccessManager &network()
{
    // One manager for the event loop's thread, owned by the application object.
    static QPointer<QNetworkAccessManager> manager;
    // The application object deletes the manager with itself and the QPointer then turns null, so
    // a later application object gets a new manager instead of a dangling one.
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

// The body is not UTF-8 or not JSON.
class ReplyFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One request in flight. Its reply is collected whether or not a wait is running; each
// wait races the reply against its own timer.
struct Pending
{
    // Turns null once the reply is deleted, which track's handler schedules as soon as the reply
    // finishes.
    QPointer<QNetworkReply> reply;
    // Set once and never cleared. The result fields below mean something only when it is true.
    bool finished = false;
    bool hasStatus = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    QByteArray body;
    QByteArray contentType;
    // Filled only while waitOnce is racing. There is one slot, so waits on the same request must
    // follow one another, never overlap.
    std::optional<toolkit::Completer<bool>> wait;
};

// Must be called right after sending, before control returns to the event loop, so that the
// finished signal is not missed.
std::shared_ptr<Pending> track(QNetworkReply *reply)
{
    auto pending = std::make_shared<Pending>();
    pending->reply = reply;
    // The handler holds the state weakly: once the call has dropped its Pending, a late reply
    // finds nothing to fill and is just deleted.
    QObject::connect(reply, &QNetworkReply::finished, reply, [weak = std::weak_ptr<Pending>(pending), reply] {
        // Comes before the check of the state, so the reply is freed even when nobody waits for it
        // any more.
        reply->deleteLater();
        const auto state = weak.lock();
        if (!state)
            return;
        // Everything from here to the content type must be stored before complete() below, because
        // the waiting call resumes in there and reads these fields at once.
        state->finished = true;
        state->hasStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        state->error = reply->error();
        if (state->error != QNetworkReply::NoError) {
            // Qt's error text carries the whole address with its query.
            state->errorText = QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(state->error))
                               + QStringLiteral(": ") + API::redacted(reply->errorString());
        }
        // An aborted reply is already closed; reading it would give only a Qt warning, so its body
        // stays empty.
        if (reply->isOpen())
            state->body = reply->readAll();
        state->contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        if (state->wait) {
            // The waiting call resumes inside complete() and may drop its wait slot.
            auto wait = *state->wait;
            wait.complete(true);
        }
    });
    return pending;
}

// Abandons a request that nobody waits for any more.
struct AbortUnfinished
{
    // A share of its own keeps the state alive while the destructor runs, so track's handler can
    // still lock it.
    std::shared_ptr<Pending> pending;
    ~AbortUnfinished()
    {
        // abort() emits finished, so track's handler runs inside this call and schedules the
        // reply's deletion.
        if (!pending->finished && pending->reply)
            pending->reply->abort();
    }
};

// What one wait brought. A timeout may be followed by a reply in a later wait; the other two are
// final, because the request has then finished.
enum class WaitOutcome {
    timeout,
    failed,
    reply
};

// Takes the shared state by value, so that it lives in the coroutine's frame across the
// suspension. If the request has already finished, no timer is started and the stored result is
// classified at once.
QCoro::Task<WaitOutcome> waitOnce(std::shared_ptr<Pending> pending, qint64 msecs)
{
    if (!pending->finished) {
        toolkit::Completer<bool> race;
        pending->wait = race;
        // The timer and track's handler complete copies of the same race: false means the time ran
        // out first, true that the reply finished first.
        auto timer = platform::scheduler().singleShot(msecs, [race]() mutable { race.complete(false); });
        const bool arrived = co_await race;
        // Empties the slot, so a reply that finishes between two waits does not complete a race
        // that is already over.
        pending->wait.reset();
        if (!arrived)
            co_return WaitOutcome::timeout;
    }
    // A reply with an HTTP status is a reply, whatever the status.
    if (pending->hasStatus || pending->error == QNetworkReply::NoError)
        co_return WaitOutcome::reply;
    // A cancelled transfer counts as a time-out, so the caller gets the time-out message and not
    // the connection one.
    if (pending->error == QNetworkReply::OperationCanceledError || pending->error == QNetworkReply::TimeoutError)
        co_return WaitOutcome::timeout;
    co_return WaitOutcome::failed;
}

QString typeName(const ParamValue &value)
{
    if (std::holds_alternative<QString>(value))
        return QStringLiteral("String");
    if (std::holds_alternative<int>(value))
        return QStringLiteral("int");
    return QStringLiteral("Null");
}

bool isSecretParam(const QString &name)
{
    // redacted() names the same two fields in its pattern; a further secret parameter has to be
    // added in both places.
    return name == QLatin1String("userPWD") || name == QLatin1String("serviceKey");
}

// Personal values: the log says only whether they are there. The login ID names the member,
// and "FCMToken" carries the machine's hardware address on this platform.
bool isPersonalParam(const QString &name)
{
    // Names are compared exactly, case included, hence the three spellings of the e-mail field. A
    // parameter missing from this list and from isSecretParam is logged with its full value.
    static const QStringList names{
        QStringLiteral("userName"),
        QStringLiteral("userPhone"),
        QStringLiteral("userEmail"),
        QStringLiteral("eMail"),
        QStringLiteral("email"),
        QStringLiteral("phoneNo"),
        QStringLiteral("birthYear"),
        QStringLiteral("birthMonth"),
        QStringLiteral("birthDay"),
        QStringLiteral("userDI"),
        QStringLiteral("userCI"),
        QStringLiteral("userID"),
        QStringLiteral("FCMToken"),
    };
    return names.contains(name);
}

// Secrets show as asterisks even when absent or empty, since the name is tested before the value.
// For personal values an integer counts as set, 0 included, because its text is not empty.
QString shownParam(const QString &name, const ParamValue &value)
{
    if (isSecretParam(name))
        return QStringLiteral("****");
    if (isPersonalParam(name)) {
        const bool set = !std::holds_alternative<std::monostate>(value) && !API::paramText(value).isEmpty();
        return set ? QStringLiteral("(set)") : QStringLiteral("(empty)");
    }
    return API::paramText(value);
}

// What the log tells of a reply instead of its text: the envelope key, the result and the
// length. A reply with "Result" at its top has no envelope.
QString replySummary(const QJsonObject &reply, qsizetype length)
{
    const QString resultKey = QStringLiteral("Result");
    QString envelope = QStringLiteral("none");
    QJsonValue result = reply.value(resultKey);
    if (!reply.contains(resultKey)) {
        // QJsonObject iterates in key order, so the envelope is the first object by key, not by
        // position in the text. For {"Member":{"Result":"OK"}} the line reads "envelope Member,
        // Result OK, length 26".
        for (auto it = reply.constBegin(); it != reply.constEnd(); ++it) {
            if (it.value().isObject()) {
                envelope = it.key();
                result = it.value().toObject().value(resultKey);
                break;
            }
        }
    }
    // A Result that is a number or another non-text value is also shown as "none".
    const QString resultText = result.isString() ? result.toString() : QStringLiteral("none");
    return QStringLiteral("envelope ") + envelope + QStringLiteral(", Result ") + resultText + QStringLiteral(", length ")
           + QString::number(length);
}

// The body as text in the character set the content type names, Latin-1 without one.
QString decodeText(const QByteArray &body, const QByteArray &contentType)
{
    // Takes the name with or without quotes: both charset=utf-8 and charset="utf-8" give utf-8.
    static const QRegularExpression charsetPattern(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                                   QRegularExpression::CaseInsensitiveOption);
    const auto match = charsetPattern.match(QString::fromLatin1(contentType));
    if (match.hasMatch()) {
        QStringDecoder decoder(match.captured(1).toLatin1().constData());
        // A character set unknown to Qt falls through to Latin-1, which gives every byte a
        // character and so cannot fail.
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromLatin1(body);
}

} // namespace

QString toString(APIErrorType type)
{
    // Without a default branch the compiler can warn when a new enumerator is not handled; a value
    // outside the enumeration gives an empty text.
    switch (type) {
    case APIErrorType::none: return QStringLiteral("APIErrorType.none");
    case APIErrorType::timeout: return QStringLiteral("APIErrorType.timeout");
    case APIErrorType::httpError: return QStringLiteral("APIErrorType.httpError");
    case APIErrorType::invalidResponse: return QStringLiteral("APIErrorType.invalidResponse");
    }
    return {};
}

API::API(QUrl address)
    : m_address(std::move(address))
{
}

// Works on UTF-8 bytes, not characters: "a b한" becomes "a+b%ED%95%9C". A literal plus sign becomes
// %2B and so stays distinct from a blank.
QString API::formEncode(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QString out;
    // Three characters per byte is the worst case, so the text never has to grow.
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        // char may be signed; without the cast a byte such as 0xED would be negative and c >> 4
        // would index before the start of hex.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-'
            || c == '.' || c == '_') {
            out.append(QLatin1Char(static_cast<char>(c)));
        } else if (c == ' ') {
            out.append(QLatin1Char('+'));
        } else {
            out.append(QLatin1Char('%'));
            out.append(QLatin1Char(hex[c >> 4]));
            out.append(QLatin1Char(hex[c & 0x0F]));
        }
    }
    return out;
}

QString API::formEncode(const QList<std::pair<QString, QString>> &fields)
{
    QString out;
    for (const auto &[name, value] : fields) {
        // Each field adds at least its "=", so a non-empty text means that an earlier field is
        // there. The fields (a, 1) and (b, empty) give "a=1&b=".
        if (!out.isEmpty())
            out.append(QLatin1Char('&'));
        out.append(formEncode(name));
        out.append(QLatin1Char('='));
        out.append(formEncode(value));
    }
    return out;
}

QString API::redacted(QString text)
{
    // A value ends at "&", "#" or white space. formEncode escapes all of these, so an encoded
    // value is covered to its end: "serviceKey=ab%2B&x=1" becomes "serviceKey=****&x=1".
    static const QRegularExpression secretField(QStringLiteral("\\b(serviceKey|userPWD)=[^&\\s#]*"));
    return text.replace(secretField, QStringLiteral("\\1=****"));
}

const QRegularExpression &API::clientIpPattern()
{
    // "\z": the body must end with the address; a trailing line feed is not accepted.
    static const QRegularExpression pattern(QStringLiteral("((1?\\d?\\d|25[0-5]|2[0-4]\\d)(\\.|\\z)){4}\\z"));
    return pattern;
}

std::optional<QString> API::trailingIPv4(const QString &body)
{
    const QRegularExpressionMatch match = clientIpPattern().match(body);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern lets the last number be followed by a dot too; the address is without it.
    QString address = match.captured(0);
    if (address.endsWith(QLatin1Char('.')))
        address.chop(1);
    return address;
}

QString API::paramText(const ParamValue &value)
{
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    if (const auto *number = std::get_if<int>(&value))
        return QString::number(*number);
    // Only log text: _request drops absent values before anything is sent.
    return QStringLiteral("null");
}

qint64 API::nowMsecs()
{
    return platform::clock().monotonicMsecs();
}

void API::logParseFailure(const QString &reason) const
{
    DevLog::log(kTag, QStringLiteral("!!!!! failed api(") + m_address.toString() + QStringLiteral(") response parsing : ")
                          + reason);
}

// Called after a successful parse, so the time covers sending, all waits, decoding and the
// caller's parse function.
void API::logConsumeTime(qint64 startedMsecs) const
{
    DevLog::log(kTag, QStringLiteral("API ") + m_address.toString() + QStringLiteral(" POST and PARSING consume time : ")
                          + QString::number(nowMsecs() - startedMsecs) + QStringLiteral("ms"));
}

// An ordinary function, not a coroutine: the parameters are logged and filtered during the call
// itself, and the task handed back is _httpCommunication's own.
QCoro::Task<APIResponse> API::_request(QString method, Params params, int timeoutSecond)
{
    RequestDescription description{method, m_address, timeoutSecond, {}};
    for (const auto &[name, value] : params) {
        DevLog::log(kTag, QStringLiteral("param check : ") + name + QStringLiteral(" - ") + shownParam(name, value) + QStringLiteral(" (")
                              + typeName(value) + QLatin1Char(')'));
        // A parameter without a value is never sent; an empty text is.
        if (!std::holds_alternative<std::monostate>(value))
            description.params.append({name, value});
    }
    return _httpCommunication(std::move(description));
}

// Returns only a successful response. Otherwise it throws ReplyKindError at once or, after the
// last round, UnansweredRequest.
QCoro::Task<APIResponse> API::_httpCommunication(RequestDescription description)
{
    QList<std::pair<QString, QString>> fields;
    for (const auto &[name, value] : description.params)
        fields.append({name, paramText(value)});

    APIResponse response;
    const QString address = description.baseUrl.toString();
    QNetworkReply *reply = nullptr;
    // Any method other than "GET" is sent as a POST.
    if (description.method == QLatin1String("GET")) {
        QUrl url = description.baseUrl;
        // The fields replace a query the address already has; without fields that query stays.
        // StrictMode takes the text as already encoded.
        if (!fields.isEmpty())
            url.setQuery(formEncode(fields), QUrl::StrictMode);
        DevLog::log(kTag, QStringLiteral("GET data request : ") + redacted(url.toString(QUrl::FullyEncoded)));
        reply = network().get(QNetworkRequest(url));
    } else {
        DevLog::log(kTag, QStringLiteral("POST data request : ") + address);
        QNetworkRequest request(description.baseUrl);
        request.setRawHeader("Content-Type", "application/x-www-form-urlencoded; charset=UTF-8");
        reply = network().post(request, formEncode(fields).toUtf8());
    }
    const auto pending = track(reply);
    // Declared after the request is tracked, so every way out of the coroutine, exceptions
    // included, aborts a request still running.
    const AbortUnfinished guard{pending};

    QString message;
    // With a time-out of 5 seconds a silent server costs 15 seconds in all. After a failed or
    // unreadable reply the request is finished, so the remaining rounds repeat the same result and
    // log lines without delay.
    for (int i = 0; i < kWaits; ++i) {
        response.errorType = APIErrorType::none;
        // Widened before multiplying: 3000000 seconds would overflow a 32-bit int as milliseconds.
        auto waiting = waitOnce(pending, qint64(description.timeoutSecond) * 1000);
        const WaitOutcome outcome = co_await std::move(waiting);
        if (outcome == WaitOutcome::timeout) {
            DevLog::log(kTag, QStringLiteral("!!!!! http request(") + address + QStringLiteral(") raw response timeout!"));
            DevLog::log(kTag, QStringLiteral("!!!!! http raw response is timeout."));
            response.errorType = APIErrorType::timeout;
            message = kTimeoutMessage;
            continue;
        }
        if (outcome == WaitOutcome::failed) {
            DevLog::log(kTag, QStringLiteral("!!!!! http request(") + address + QStringLiteral(") raw response error!\n")
                                  + pending->errorText);
            DevLog::log(kTag, QStringLiteral("!!!!! http raw response error"));
            response.errorType = APIErrorType::httpError;
            message = kConnectionMessage;
            continue;
        }
        try {
            response.data = _toJson(pending->body);
            response.success = true;
            response.errorType = APIErrorType::none;
            co_return response;
        } catch (const ReplyFormatError &) {
            DevLog::log(kTag, QStringLiteral("!!!!! failed api(") + address
                                  + QStringLiteral(") response to object: data format unknown."));
            response.errorType = APIErrorType::invalidResponse;
            message = QStringLiteral("통신후 데이터 이상(1)");
        } catch (const ReplyKindError &) {
            // This clause must stay above the one for std::exception, which also matches
            // ReplyKindError and would turn it into another round.
            throw; // valid JSON of another kind ends the call at once
        } catch (const std::exception &e) {
            DevLog::log(kTag, QStringLiteral("!!!!! failed api(") + address + QStringLiteral(") response to object: ")
                                  + QString::fromUtf8(e.what()));
            response.errorType = APIErrorType::invalidResponse;
            message = QStringLiteral("통신후 데이터 이상(2)");
        }
    }
    // Carries the message of the last round; each round that does not return or throw has set one.
    // outcomeUnknown recognises this type.
    throw UnansweredRequest(message);
}

QJsonObject API::_toJson(const QByteArray &reply)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    utf8.decode(reply);
    if (utf8.hasError())
        throw ReplyFormatError("the reply is not UTF-8");

    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(reply, &error);
    if (error.error != QJsonParseError::NoError) {
        // Qt parses only an object or a list at the top; a lone value is valid JSON too.
        QJsonParseError wrapped{};
        // Wrapping tells a lone value from broken text: "5" becomes "[5]", a list of one, and is a
        // kind error. "1,2" gives two elements and an empty body none, so both are format errors.
        const QJsonDocument probe = QJsonDocument::fromJson(QByteArray("[") + reply + QByteArray("]"), &wrapped);
        if (wrapped.error == QJsonParseError::NoError && probe.array().size() == 1)
            throw ReplyKindError(QStringLiteral("the reply is not a JSON object"));
        throw ReplyFormatError("the reply is not JSON");
    }
    if (!document.isObject())
        throw ReplyKindError(QStringLiteral("the reply is not a JSON object"));
    DevLog::log(kTag, QStringLiteral("response : ") + replySummary(document.object(), reply.size()));
    return document.object();
}

// Returns the whole body, not just the address; trailingIPv4 cuts the address out.
QCoro::Task<QString> API::getRawResponse()
{
    const QString address = m_address.toString();
    DevLog::log(kTag, QStringLiteral("GET data request : ") + redacted(m_address.toString(QUrl::FullyEncoded)));
    const auto pending = track(network().get(QNetworkRequest(m_address)));
    const AbortUnfinished guard{pending};

    QString message = QStringLiteral("알 수 없는 오류.");
    for (int i = 0; i < kWaits; ++i) {
        QString body;
        auto waiting = waitOnce(pending, kRawWaitMsecs);
        const WaitOutcome outcome = co_await std::move(waiting);
        if (outcome == WaitOutcome::timeout) {
            message = kTimeoutMessage;
            // This text does not match the address pattern, so a time-out is logged below and goes
            // on to the next round.
            body = QStringLiteral("timeOut");
        } else if (outcome == WaitOutcome::failed) {
            DevLog::log(kTag, QStringLiteral("!!!!! http request (") + address + QStringLiteral(") raw response error!\n")
                                  + pending->errorText);
            // Unlike in _httpCommunication, a transport failure ends the call in the round that
            // sees it. listenerText replaces this technical message with the connection message.
            throw HttpException(QStringLiteral("http request raw response error : ") + pending->errorText);
        } else {
            body = decodeText(pending->body, pending->contentType);
            if (body.isEmpty()) {
                message = QStringLiteral("통신후 데이터 없음.");
                continue;
            }
        }
        if (clientIpPattern().match(body).hasMatch())
            co_return body;
        // A body without an address leaves message as it was: the general text set at the top, or
        // that of an earlier time-out.
        DevLog::log(kTag, QStringLiteral("통신후 데이터 처리 실패. regexp : ") + clientIpPattern().pattern()
                              + QStringLiteral(" / raw response body : ") + body);
    }
    // Not an UnansweredRequest, so outcomeUnknown answers false for it.
    throw GeneralException(message);
}

} // namespace vav_auth
