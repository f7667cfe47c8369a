#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

class QTcpServer;
class QTcpSocket;

namespace fakes {

// One request as the server received it.
struct RecordedRequest
{
    QString method;
    QString path;                                     // decoded path without query
    QByteArray target;                                // the request target exactly as sent
    QByteArray rawQuery;                              // the query exactly as sent (no "?")
    QList<std::pair<QString, QString>> query;         // pairs in order, percent-decoded as UTF-8
    QList<std::pair<QByteArray, QByteArray>> headers; // in order, names as sent
    QByteArray body;

    QByteArray header(const QByteArray &name) const; // case-insensitive, first match
    QString queryValue(const QString &key) const;    // first match, "" when absent
    QStringList queryKeys() const;
};

// What the server does with a request.
struct FakeReply
{
    enum class Kind {
        Respond,            // status, headers and body, after delayMs
        NeverAnswer,        // keep the connection open and say nothing
        CloseWithoutAnswer, // close the connection without a byte
    };
    Kind kind = Kind::Respond;
    int status = 200;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;
    int delayMs = 0;
    // The Content-Length sent instead of the body's size; a negative one sends none (the
    // body then ends when the connection closes). Announcing more than the body leaves the
    // connection open after it: a transfer that stalls.
    std::optional<qint64> declaredLength;

    static FakeReply json(const QByteArray &body, int status = 200);
    static FakeReply text(const QByteArray &body, int status = 200, const QByteArray &contentType = "text/plain; charset=utf-8");
    static FakeReply bytes(const QByteArray &body, const QByteArray &contentType, int status = 200);
    static FakeReply never();
    static FakeReply closeWithoutAnswer();
    FakeReply &delayed(int ms)
    {
        delayMs = ms;
        return *this;
    }
    FakeReply &declaring(qint64 length)
    {
        declaredLength = length;
        return *this;
    }
};

using FakeHandler = std::function<FakeReply(const RecordedRequest &)>;
using RequestWatcher = std::function<void(const RecordedRequest &)>;

// A scriptable HTTP/1.1 server on loopback for tests and the stand-in. Routes by path;
// an unrouted path goes to the fallback (404 by default). Every request is recorded.
class FakeHttpServer : public QObject
{
    Q_OBJECT
public:
    explicit FakeHttpServer(QObject *parent = nullptr);
    ~FakeHttpServer() override;

    // Port 0 picks a free port.
    bool listen(quint16 port = 0, const QHostAddress &address = QHostAddress::LocalHost);
    quint16 port() const;
    QUrl origin() const; // http://127.0.0.1:<port>

    void route(const QString &path, const FakeReply &reply);
    void route(const QString &path, FakeHandler handler);
    void unroute(const QString &path);
    void setFallback(FakeHandler handler);

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString &path) const;
    void clearRequests() { m_requests.clear(); }

    // Told of every request that any server of this process receives, when set: a run that
    // counts what its actions sent, whichever servers the screens it drives talk to.
    static void setRequestWatcher(RequestWatcher watcher);

    // A loopback port on which nothing listens, for refused connections; it stays held (bound,
    // not listening) for the rest of the process, so no other process can take it.
    static quint16 closedPort();

Q_SIGNALS:
    void requestReceived(const fakes::RecordedRequest &request);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void handle(QTcpSocket *socket, RecordedRequest request);
    static RequestWatcher &requestWatcher();

    QTcpServer *m_server;
    QHash<QString, FakeHandler> m_routes;
    FakeHandler m_fallback;
    QList<RecordedRequest> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

QString percentDecode(const QByteArray &text, bool plusIsSpace = false);
QList<std::pair<QString, QString>> parseQuery(const QByteArray &query, bool plusIsSpace = false);

} // namespace fakes
