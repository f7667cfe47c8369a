/*
 * Answers HTTP requests on a TCP port with scripted replies and records what was asked. Bytes from
 * a socket gather in m_buffers until a whole request is there; it is then parsed, recorded,
 * announced and looked up by its decoded path in m_routes, with m_fallback for paths that have no
 * route. The resulting FakeReply decides whether an answer is sent, at once or after a delay,
 * withheld, or replaced by a closed connection. Routes are looked up when a request is handled, so
 * they must be set before it arrives.
 */
#include "testkit/fake_http_server.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fakes {

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    // Any other code still gets a complete status line; clients go by the number.
    default: return "Status";
    }
}

} // namespace

// Plus signs are replaced before the percent-decoding, so an encoded plus survives: with
// plusIsSpace, a+b%2Bc becomes "a b+c".
QString percentDecode(const QByteArray &text, bool plusIsSpace)
{
    QByteArray bytes = text;
    if (plusIsSpace)
        bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

// Splitting comes before decoding, so an encoded separator does not cut a value: a=1%262&b gives a
// with "1&2" and b with a null value. Only the first equals sign of a part separates, and repeated
// keys stay as pairs of their own, in order.
QList<std::pair<QString, QString>> parseQuery(const QByteArray &query, bool plusIsSpace)
{
    QList<std::pair<QString, QString>> pairs;
    if (query.isEmpty())
        return pairs;
    for (const QByteArray &part : query.split('&')) {
        const qsizetype eq = part.indexOf('=');
        if (eq < 0)
            pairs.append({percentDecode(part, plusIsSpace), QString()});
        else
            pairs.append({percentDecode(part.left(eq), plusIsSpace), percentDecode(part.mid(eq + 1), plusIsSpace)});
    }
    return pairs;
}

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString RecordedRequest::queryValue(const QString &key) const
{
    // The first of several equal keys wins. A null string comes back both for a missing key and
    // for one without an equals sign; queryKeys tells the two apart.
    for (const auto &[k, v] : query) {
        if (k == key)
            return v;
    }
    return {};
}

QStringList RecordedRequest::queryKeys() const
{
    QStringList keys;
    for (const auto &pair : query)
        keys.append(pair.first);
    return keys;
}

FakeReply FakeReply::json(const QByteArray &body, int status)
{
    return bytes(body, "application/json; charset=utf-8", status);
}

FakeReply FakeReply::text(const QByteArray &body, int status, const QByteArray &contentType)
{
    return bytes(body, contentType, status);
}

FakeReply FakeReply::bytes(const QByteArray &body, const QByteArray &contentType, int status)
{
    FakeReply reply;
    reply.status = status;
    reply.body = body;
    reply.headers.append({"Content-Type", contentType});
    return reply;
}

FakeReply FakeReply::never()
{
    FakeReply reply;
    reply.kind = Kind::NeverAnswer;
    return reply;
}

FakeReply FakeReply::closeWithoutAnswer()
{
    FakeReply reply;
    reply.kind = Kind::CloseWithoutAnswer;
    return reply;
}

FakeHttpServer::FakeHttpServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    m_fallback = [](const RecordedRequest &) { return FakeReply::text("not found", 404); };
    connect(m_server, &QTcpServer::newConnection, this, &FakeHttpServer::onNewConnection);
}

FakeHttpServer::~FakeHttpServer() = default;

bool FakeHttpServer::listen(quint16 port, const QHostAddress &address)
{
    // Port 0 lets the system choose a free port, which port() then reports.
    return m_server->listen(address, port);
}

quint16 FakeHttpServer::port() const
{
    return m_server->serverPort();
}

QUrl FakeHttpServer::origin() const
{
    // Names the loopback address whatever address was given to listen(), and needs listen() to
    // have succeeded, since the port is 0 before that.
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

void FakeHttpServer::route(const QString &path, const FakeReply &reply)
{
    // The reply is captured by value, so later changes to the caller's object do not alter the
    // route.
    m_routes.insert(path, [reply](const RecordedRequest &) { return reply; });
}

void FakeHttpServer::route(const QString &path, FakeHandler handler)
{
    m_routes.insert(path, std::move(handler));
}

void FakeHttpServer::unroute(const QString &path)
{
    m_routes.remove(path);
}

void FakeHttpServer::setFallback(FakeHandler handler)
{
    m_fallback = std::move(handler);
}

QList<RecordedRequest> FakeHttpServer::requestsTo(const QString &path) const
{
    QList<RecordedRequest> out;
    for (const auto &request : m_requests) {
        if (request.path == path)
            out.append(request);
    }
    return out;
}

quint16 FakeHttpServer::closedPort()
{
    // The port stays bound, without listening, until the process ends: a connection to it is
    // refused, and no other process (tests run side by side) can take it over and answer.
    // Without SO_REUSEADDR on this socket nobody else can bind the port either.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for a free port; getsockname then tells which one it gave.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(fd);
        return 0;
    }
    return ntohs(address.sin_port);
}

void FakeHttpServer::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied here.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The map is keyed by the socket's pointer, so the entry must go with the socket: a
            // later one could get the same address and inherit old bytes.
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

// A request may arrive in pieces. Nothing is taken from the buffer until its head and body are
// both complete, so the head is parsed anew on each call until then.
void FakeHttpServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer.append(socket->readAll());
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        // Splitting at the line feed leaves a carriage return at the line ends, which trimmed()
        // removes. For a malformed request line value() gives empty parts where at() would be out
        // of range.
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        RecordedRequest request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = QString::fromLatin1(requestLine.value(0));
        request.target = requestLine.value(1);
        qsizetype contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                contentLength = value.toLongLong();
        }
        // The 4 is the length of the blank line's CR LF CR LF. With the head ending at 50 and a
        // Content-Length of 10, 50 + 4 + 10 = 64 bytes must be there.
        if (buffer.size() < headEnd + 4 + contentLength)
            return;
        request.body = buffer.mid(headEnd + 4, contentLength);
        buffer.remove(0, headEnd + 4 + contentLength);

        const qsizetype q = request.target.indexOf('?');
        // Cut at the first question mark before decoding, so an encoded one (%3F) stays part of
        // the path.
        request.path = percentDecode(q < 0 ? request.target : request.target.left(q));
        request.rawQuery = q < 0 ? QByteArray() : request.target.mid(q + 1);
        request.query = parseQuery(request.rawQuery);
        handle(socket, std::move(request));
    }
}

RequestWatcher &FakeHttpServer::requestWatcher()
{
    // One watcher for the whole process, shared by its servers; returning a reference is what lets
    // setRequestWatcher replace it.
    static RequestWatcher watcher;
    return watcher;
}

void FakeHttpServer::setRequestWatcher(RequestWatcher watcher)
{
    requestWatcher() = std::move(watcher);
}

// Every answer closes its connection: a client never reuses one, so a scripted silence or
// close is never retried behind the test's back.
void FakeHttpServer::handle(QTcpSocket *socket, RecordedRequest request)
{
    // Recorded before the handler runs, so a handler that asks requestsTo already finds the
    // request it is answering.
    m_requests.append(request);
    Q_EMIT requestReceived(request);
    if (requestWatcher())
        requestWatcher()(request);

    const auto it = m_routes.constFind(request.path);
    const FakeReply reply = it != m_routes.constEnd() ? (*it)(request) : m_fallback(request);

    // The client may hang up during a delay. The guard turns null once the socket is deleted, and
    // send then does nothing.
    QPointer<QTcpSocket> guard(socket);
    switch (reply.kind) {
    case FakeReply::Kind::NeverAnswer:
        // The connection stays open in silence; its socket is cleaned up when it disconnects.
        return;
    case FakeReply::Kind::CloseWithoutAnswer:
        socket->abort();
        return;
    case FakeReply::Kind::Respond:
        break;
    }

    auto send = [guard, reply] {
        if (!guard)
            return;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
        for (const auto &[name, value] : reply.headers)
            out += name + ": " + value + "\r\n";
        // A declared length may differ from the body's: a negative one leaves the header out, a
        // larger one keeps the connection open after the body. With 5 bytes declared as 10, the
        // client gets 5 and goes on waiting for the rest.
        const qint64 length = reply.declaredLength.value_or(reply.body.size());
        if (length >= 0)
            out += "Content-Length: " + QByteArray::number(length) + "\r\n";
        out += "Connection: close\r\n";
        out += "\r\n";
        out += reply.body;
        guard->write(out);
        // Unlike abort(), this lets the bytes already written go out before the connection closes.
        if (length <= reply.body.size())
            guard->disconnectFromHost();
    };
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, socket, send);
    else
        send();
}

} // namespace fakes
