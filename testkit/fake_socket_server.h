#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace fakes {

// What the server holds for one stream, channel and region.
struct SocketStreamData
{
    qint32 timeCode = 0;
    QByteArray payload; // UTF-8 JSON text; empty: the stream has no current data
};

// A scriptable server of the real-time socket protocol on loopback, for tests and the
// stand-in. It answers a status check [0x00, S, station, channel] with [0x0A, S, station,
// channel, time code] and a data request [0x00, D, ...] (D = 0xFF - S) with [0x0A, D,
// station, channel, length, payload]. Streams it does not hold answer time code 0 and no
// data. Every byte it reads is recorded.
class FakeSocketServer : public QObject
{
    Q_OBJECT
public:
    // How one kind of reply (status or data) is given.
    struct ReplyScript
    {
        enum class Action {
            Answer,        // reply (after delayMs)
            NeverAnswer,   // keep the connection open and say nothing
            Close,         // close the connection instead of answering
            CloseMidReply, // write the first half of the reply, then close the connection
        };
        Action action = Action::Answer;
        int delayMs = 0;
        bool wrongStationChannel = false; // echo other station and channel bytes
        bool unknownCode = false;         // reply with the code 0x0B00 instead
        bool negativeLength = false;      // data: announce 40,000 bytes (0x9C40, negative as signed)
        bool invalidUtf8 = false;         // data: a payload of the right length that is not UTF-8
        int pieces = 1;                   // write the reply in this many pieces
        int pieceDelayMs = 0;             // between two pieces
        int repeat = 1;                   // write the reply this many times back to back
        bool unknownFirst = false;        // write an unknown reply on its own first, pieceDelayMs before
    };

    using Provider = std::function<std::optional<SocketStreamData>(quint8 statusCode, int station, int channel)>;
    // Runs fn after ms milliseconds (0: at once) unless context is gone. The default uses
    // QTimer; tests give the virtual-time scheduler.
    using Deferrer = std::function<void(int ms, QObject *context, std::function<void()> fn)>;

    explicit FakeSocketServer(QObject *parent = nullptr);
    ~FakeSocketServer() override;

    // Port 0 picks a free port.
    bool listen(quint16 port = 0, const QHostAddress &address = QHostAddress::LocalHost);
    quint16 port() const { return m_port; }

    void setStream(quint8 statusCode, int station, int channel, qint32 timeCode, const QByteArray &payload);
    // Answers every stream from the provider instead of the table.
    void setProvider(Provider provider) { m_provider = std::move(provider); }
    void setStatusScript(const ReplyScript &script) { m_statusScript = script; }
    void setDataScript(const ReplyScript &script) { m_dataScript = script; }
    void setDeferrer(Deferrer deferrer) { m_deferrer = std::move(deferrer); }

    // While refusing, nothing listens on the port, so connections are refused; the server
    // listens on the same port again when it stops refusing.
    bool setRefusing(bool refusing);
    // Accept connections but never read from them.
    void setAcceptWithoutReading(bool on) { m_acceptWithoutReading = on; }

    // Every byte read, in order of arrival, and the messages framed from them.
    QByteArray received() const { return m_received; }
    QList<QByteArray> messages() const { return m_messages; }
    int connectionCount() const { return m_connectionCount; }
    // Connections accepted and not closed yet.
    int openConnectionCount() const { return m_openConnectionCount; }
    void clearRecords();

    static quint8 dataCodeOf(quint8 statusCode) { return static_cast<quint8>(0xFF - statusCode); }

Q_SIGNALS:
    void messageReceived(const QByteArray &message);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void handle(QTcpSocket *socket, const QByteArray &message);
    void reply(QTcpSocket *socket, const ReplyScript &script, QByteArray bytes);
    void writePieces(QTcpSocket *socket, QList<QByteArray> pieces, int pieceDelayMs);
    std::optional<SocketStreamData> lookup(quint8 statusCode, int station, int channel) const;

    QTcpServer *m_server;
    QHostAddress m_address;
    quint16 m_port = 0;
    static int streamKey(quint8 statusCode, int station, int channel)
    {
        return statusCode << 16 | (station & 0xFF) << 8 | (channel & 0xFF);
    }

    QHash<int, SocketStreamData> m_streams;
    Provider m_provider;
    ReplyScript m_statusScript;
    ReplyScript m_dataScript;
    Deferrer m_deferrer;
    bool m_acceptWithoutReading = false;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QByteArray m_received;
    QList<QByteArray> m_messages;
    int m_connectionCount = 0;
    int m_openConnectionCount = 0;
};

} // namespace fakes
