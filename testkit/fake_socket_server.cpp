/*
 * Answers a binary request protocol over TCP from data set by the test, misbehaving on demand.
 * Bytes read from a socket collect in a per-socket buffer until a whole message is there; it is
 * recorded, signalled, then answered from the provider or the stream table. The status or data
 * script shapes the answer, which is written whole, in pieces, halved or not at all. Delays go
 * through the replaceable deferrer, so replies can run on real or virtual time. Listening must
 * succeed once before refusing can be switched off, because that reuses the remembered address and
 * port.
 */
#include "testkit/fake_socket_server.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

namespace fakes {

namespace {

constexpr quint8 kCloseCode = 0xF0;

bool isStatusCode(quint8 code)
{
    return code >= 0xFA; // up to 0xFF
}

// Mirrors the status range under 0xFF - code: 0x00 pairs with 0xFF and 0x05 with 0xFA.
bool isDataCode(quint8 code)
{
    return code <= 0x05;
}

// The array is sized first because qToBigEndian writes straight into its memory; 1000 becomes 03
// E8.
QByteArray bigEndian16(qint16 value)
{
    QByteArray bytes(2, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray bigEndian32(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

} // namespace

FakeSocketServer::FakeSocketServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    // With no delay fn runs inside the call, before the deferrer returns, so an undelayed reply is
    // written while its request is still being handled.
    m_deferrer = [](int ms, QObject *context, std::function<void()> fn) {
        if (ms <= 0)
            fn();
        else
            QTimer::singleShot(ms, context, std::move(fn));
    };
    connect(m_server, &QTcpServer::newConnection, this, &FakeSocketServer::onNewConnection);
}

FakeSocketServer::~FakeSocketServer() = default;

bool FakeSocketServer::listen(quint16 port, const QHostAddress &address)
{
    if (!m_server->listen(address, port))
        return false;
    m_address = address;
    // Keeps the port actually bound, which differs from the argument when that is 0; setRefusing
    // needs it to come back on the same one.
    m_port = m_server->serverPort();
    return true;
}

bool FakeSocketServer::setRefusing(bool refusing)
{
    if (refusing) {
        // Only the listening ends here: sockets already accepted belong to this object and stay
        // open.
        m_server->close();
        return true;
    }
    return m_server->isListening() || m_server->listen(m_address, m_port);
}

void FakeSocketServer::setStream(quint8 statusCode, int station, int channel, qint32 timeCode, const QByteArray &payload)
{
    // A second call for the same key replaces the first. Station and channel count by their low
    // byte, so station 256 lands on station 0.
    m_streams.insert(streamKey(statusCode, station, channel), SocketStreamData{timeCode, payload});
}

// The open connection count stays, since sockets still open will each lower it when they
// disconnect.
void FakeSocketServer::clearRecords()
{
    m_received.clear();
    m_messages.clear();
    m_connectionCount = 0;
}

std::optional<SocketStreamData> FakeSocketServer::lookup(quint8 statusCode, int station, int channel) const
{
    // A provider replaces the table entirely: when it returns nothing, the table is not consulted.
    if (m_provider)
        return m_provider(statusCode, station, channel);
    const auto it = m_streams.constFind(streamKey(statusCode, station, channel));
    if (it == m_streams.constEnd())
        return std::nullopt;
    return *it;
}

void FakeSocketServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        ++m_connectionCount;
        ++m_openConnectionCount;
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, this, [this] { --m_openConnectionCount; });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The buffer goes when the socket is destroyed, so a later socket at the same address
        // starts empty.
        connect(socket, &QObject::destroyed, this, [this, socket] { m_buffers.remove(socket); });
        // Looked at once per connection, on acceptance; changing the setting later leaves existing
        // connections as they are.
        if (m_acceptWithoutReading)
            continue;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // Bytes that arrived before the connect above have no further readyRead to announce them,
        // so they are read now.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void FakeSocketServer::onReadyRead(QTcpSocket *socket)
{
    const QByteArray bytes = socket->readAll();
    m_received.append(bytes);
    QByteArray &buffer = m_buffers[socket];
    buffer.append(bytes);
    // Requests are [0x00, code, station, channel]; the close command is [0x00, 0xF0].
    while (buffer.size() >= 2) {
        // A partial message waits for the next read: 00 FF 01 stays buffered until its fourth byte
        // comes. Two bytes are enough to tell the close command from a request.
        const int size = static_cast<quint8>(buffer.at(1)) == kCloseCode ? 2 : 4;
        if (buffer.at(0) != 0 || buffer.size() < size) {
            if (buffer.at(0) != 0) { // not a request: keep it on record, drop it
                m_messages.append(buffer);
                // Everything buffered goes, including any well-formed request behind the bad byte,
                // as there is no marker to resynchronise on.
                buffer.clear();
            }
            break;
        }
        const QByteArray message = buffer.left(size);
        buffer.remove(0, size);
        m_messages.append(message);
        Q_EMIT messageReceived(message);
        handle(socket, message);
    }
}

void FakeSocketServer::handle(QTcpSocket *socket, const QByteArray &message)
{
    const auto code = static_cast<quint8>(message.at(1));
    if (code == kCloseCode) {
        socket->disconnectFromHost();
        return;
    }
    const bool status = isStatusCode(code);
    // An unknown code gets no answer and the connection stays open; the message is already on
    // record.
    if (!status && !isDataCode(code))
        return;
    const int station = static_cast<quint8>(message.at(2));
    const int channel = static_cast<quint8>(message.at(3));
    // Streams are stored under their status code, so data request 0x02 looks up 0xFD.
    const quint8 statusCode = status ? code : static_cast<quint8>(0xFF - code);
    const SocketStreamData data = lookup(statusCode, station, channel).value_or(SocketStreamData{});
    const ReplyScript &script = status ? m_statusScript : m_dataScript;

    QByteArray bytes;
    bytes.append(char(0x0A));
    bytes.append(static_cast<char>(code));
    // The cast keeps one byte, so station 255 is echoed as 0.
    bytes.append(static_cast<char>(script.wrongStationChannel ? station + 1 : station));
    bytes.append(static_cast<char>(script.wrongStationChannel ? channel + 1 : channel));
    if (script.unknownCode) {
        // Only the first two bytes change; the rest of the reply keeps its layout and length.
        bytes[0] = char(0x0B);
        bytes[1] = char(0x00);
    }
    if (status) {
        bytes.append(bigEndian32(data.timeCode));
    } else {
        QByteArray payload = data.payload;
        // 0xC3 opens a two-byte sequence but 0x28 cannot continue it. Replaced before the length
        // is written, so the announced 12 matches.
        if (script.invalidUtf8)
            payload = QByteArray::fromHex("7b2278223a22c328a0a1227d"); // {"x":"<bad bytes>"}
        if (script.negativeLength) {
            // Read as signed, 0x9C40 is -25536; the real payload still follows.
            bytes.append(bigEndian16(static_cast<qint16>(0x9C40)));
        } else {
            bytes.append(bigEndian16(static_cast<qint16>(payload.size())));
        }
        bytes.append(payload);
    }
    reply(socket, script, bytes);
}

void FakeSocketServer::reply(QTcpSocket *socket, const ReplyScript &script, QByteArray bytes)
{
    using Action = ReplyScript::Action;
    if (script.action == Action::NeverAnswer)
        return;
    // The socket may be deleted during the delay. The guard holds even if a custom deferrer
    // ignores its context.
    QPointer<QTcpSocket> target(socket);
    if (script.action == Action::Close) {
        m_deferrer(script.delayMs, socket, [target] {
            if (target)
                target->disconnectFromHost();
        });
        return;
    }
    bytes = bytes.repeated(std::max(1, script.repeat));
    if (script.action == Action::CloseMidReply) {
        // Half of the repeated bytes: a status reply of 8 bytes is cut to 4, but repeated twice it
        // delivers one complete reply before the close.
        m_deferrer(script.delayMs, socket, [target, half = bytes.left(bytes.size() / 2)] {
            if (!target)
                return;
            target->write(half);
            target->flush();
            target->disconnectFromHost();
        });
        return;
    }
    const int count = std::max(1, script.pieces);
    QList<QByteArray> pieces;
    // Rounded up so no remainder is left over: 10 bytes in 3 pieces go as 4, 4 and 2. Short
    // replies may need fewer pieces than asked, as 8 bytes in 5 go as four pairs.
    const qsizetype step = (bytes.size() + count - 1) / count;
    for (qsizetype at = 0; at < bytes.size(); at += step)
        pieces.append(bytes.mid(at, step));
    // Added after the split, so it is a write of its own and the piece delay separates it from the
    // reply.
    if (script.unknownFirst)
        pieces.prepend(QByteArray::fromHex("0b00000000000000"));
    // Pieces and delay are copied, so changing the script later does not alter a reply under way.
    m_deferrer(script.delayMs, socket, [this, target, pieces, delay = script.pieceDelayMs] {
        if (target)
            writePieces(target, pieces, delay);
    });
}

void FakeSocketServer::writePieces(QTcpSocket *socket, QList<QByteArray> pieces, int pieceDelayMs)
{
    // Ends the chain when the client has gone between two pieces.
    if (pieces.isEmpty() || socket->state() != QAbstractSocket::ConnectedState)
        return;
    socket->write(pieces.takeFirst());
    socket->flush();
    if (pieces.isEmpty())
        return;
    QPointer<QTcpSocket> target(socket);
    m_deferrer(pieceDelayMs, socket, [this, target, pieces, pieceDelayMs] {
        if (target)
            writePieces(target, pieces, pieceDelayMs);
    });
}

} // namespace fakes
