#include "app/sockets/socket_base.h"

#include "app/managers/manager_app.h"
#include "app/sockets/socket_connection.h"
#include "app/utils/logger.h"
#include "platform/app_config.h"
#include "platform/platform_services.h"
#include "platform/wall_clock.h"
#include "toolkit/fire_and_forget.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QStringDecoder>
#include <QStringList>
#include <QtEndian>

namespace {

const QString kWhiteStyle = QStringLiteral("\x1b[97m");

// Completes from the event loop instead of inside the caller: the waiting check (and the
// scheduler tick waiting for it) must not run on inside a connection's signal, where it
// could dispose the very objects whose code is still on the stack.
template<typename T>
void completeLater(toolkit::Completer<T> completer, T value)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [completer, value]() mutable { completer.complete(std::move(value)); },
        Qt::QueuedConnection);
}

qint16 readInt16(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<qint16>(bytes.constData() + at);
}

qint32 readInt32(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<qint32>(bytes.constData() + at);
}

int byteAt(const QByteArray &bytes, qsizetype at)
{
    return static_cast<quint8>(bytes.at(at));
}

} // namespace

SocketTimeoutError::SocketTimeoutError()
    : std::runtime_error("no reply from the socket server in time")
{
}

SocketConnectionError::SocketConnectionError(const QString &error)
    : std::runtime_error(error.toStdString())
{
}

SocketBase::SocketBase(const Stream &stream, QString serverIP, int ch, int station, DataHandler onData, FailHandler onFail,
                       PlayingTest isPlayingState, QObject *parent)
    : QObject(parent)
    , m_stream(stream)
    , m_serverIP(std::move(serverIP))
    , m_ch(ch)
    , m_station(station)
    , m_onData(std::move(onData))
    , m_onFail(std::move(onFail))
    , m_isPlayingState(std::move(isPlayingState))
{
    m_completer.complete(true);
    armDailyReset();
}

SocketBase::~SocketBase()
{
    // A listener replaced or removed in the middle of a check still says goodbye to a server
    // that has answered; the connection finishes that on its own.
    endConnection();
}

quint16 SocketBase::serverPORT()
{
    return static_cast<quint16>(platform::config().socketPort);
}

QByteArray SocketBase::connectionCloseCommand()
{
    return QByteArray("\x00\xF0", 2);
}

bool SocketBase::backgroundState()
{
    return AppManager::appRunningState() == AppRunningState::background;
}

QByteArray SocketBase::command(quint8 code) const
{
    QByteArray bytes(4, '\0');
    bytes[1] = static_cast<char>(code);
    bytes[2] = static_cast<char>(m_station);
    bytes[3] = static_cast<char>(m_ch);
    return bytes;
}

QString SocketBase::bytesText(const QByteArray &bytes)
{
    QStringList values;
    for (char byte : bytes)
        values.append(QString::number(static_cast<quint8>(byte)));
    return QLatin1Char('[') + values.join(QStringLiteral(", ")) + QLatin1Char(']');
}

void SocketBase::setTc(qint32 tc)
{
    Logger::debug(typeName(), QStringLiteral("tc changed %1 => %2").arg(m_tc).arg(tc));
    m_tc = tc;
}

void SocketBase::dispose()
{
    m_dailyReset.cancel();
    m_clockWatch.cancel();
    m_removed = true;
}

namespace {

// The next local midnight: computed anew every day so that a change of daylight-saving time
// does not shift it (where the clocks skip midnight, the end of the skip).
qint64 nextLocalMidnightMs()
{
    const QDateTime now = platform::clock().nowLocal();
    return platform::localMoments(now.date().addDays(1), QTime(0, 0)).first().toMSecsSinceEpoch();
}

} // namespace

void SocketBase::armDailyReset()
{
    // Kept by the wall clock when the clock is set meanwhile.
    m_resetAtMs = nextLocalMidnightMs();
    m_dailyReset = platform::atWallClock(
        m_resetAtMs,
        [this] {
            Logger::info(typeName(), QStringLiteral("tc is reset"));
            setTc(0);
            armDailyReset();
        },
        this);
    if (!m_clockWatch.isActive())
        m_clockWatch = platform::scheduler().periodic(
            platform::kWallClockCheckMs, [this] { checkClockSetBack(); }, this);
}

void SocketBase::checkClockSetBack()
{
    // The reset armed waits for the midnight after the one just passed; a clock set back
    // before that one brings it round again, and the day it starts needs a fresh fetch too.
    if (nextLocalMidnightMs() < m_resetAtMs)
        armDailyReset();
}

QCoro::Task<void> SocketBase::call()
{
    const QString tag = typeName();
    if (m_removed) {
        Logger::info(tag, QStringLiteral("socket is removed"));
        co_return;
    }
    if (m_serverIP.isEmpty()) {
        Logger::warning(tag, QStringLiteral("invalid ip"));
        co_return;
    }
    if (AppManager::isSimpleMode && !allowInSimpleMode()) {
        Logger::error(tag, QStringLiteral("간편모드 / 데이터 요청 제한"));
        co_return;
    }
    if (backgroundState()) {
        Logger::debug(tag, QStringLiteral("app in background"));
        co_return;
    }
    if (m_isPlayingState && !m_isPlayingState())
        Logger::debug(tag, QStringLiteral("not playing : ") + toString(AppManager::appRunningState()));

    QPointer<SocketBase> self(this);
    toolkit::Completer<bool> done;
    m_completer = done;
    Logger::info(tag, QStringLiteral("socket name : ") + name(), kWhiteStyle);
    m_processState = 0;
    dropConnection();
    resetTempData();
    m_ignoreInput = false;
    m_closedByListener = false;

    // Connecting has a bound of its own: a server that swallows the connection attempt must
    // not hold the scheduler (and every other stream) for the system's connect time-out.
    const quint16 port = serverPORT();
    SocketConnection *connection = SocketConnection::create();
    connection->setParent(this);
    m_connection = connection;
    m_serverAnswered = false;
    toolkit::Completer<std::optional<QString>> opened;
    connect(connection, &SocketConnection::connected, this, [opened] { completeLater(opened, std::optional<QString>()); });
    connect(connection, &SocketConnection::failed, this,
            [opened](const QString &error) { completeLater(opened, std::optional<QString>(error)); });
    auto connectTimer = platform::scheduler().singleShot(kConnectWaitMs, [opened]() mutable {
        opened.complete(std::optional<QString>(QStringLiteral("no connection within %1 ms").arg(kConnectWaitMs)));
    });
    connection->open(m_serverIP, port);
    const std::optional<QString> openError = co_await opened;
    connectTimer.cancel();
    if (!self)
        co_return;
    if (openError) {
        dropConnection();
        throw SocketConnectionError(*openError);
    }
    if (!m_connection) // dropped meanwhile
        throw SocketConnectionError(QStringLiteral("connection lost"));

    disconnect(connection, nullptr, this, nullptr);
    connect(connection, &SocketConnection::received, this, &SocketBase::onSocketListen);
    connect(connection, &SocketConnection::failed, this, [this](const QString &error) {
        Logger::error(typeName(), QStringLiteral("Server Rebooting... : ") + error);
        dropConnection();
    });
    connect(connection, &SocketConnection::peerClosed, this, [this] {
        Logger::info(typeName(), QStringLiteral("Server left. : ") + name(), kWhiteStyle);
        dropConnection();
    });

    const QByteArray check = command(requestStatusCheckCMD());
    Logger::info(tag, QStringLiteral("sendSocket : ") + bytesText(check));
    m_processState = 1;
    sendSocket(check);

    auto replyTimer = platform::scheduler().singleShot(kReplyWaitMs, [done]() mutable { done.complete(false); });
    const bool closed = co_await done;
    replyTimer.cancel();
    if (!self)
        co_return;
    if (!closed && !m_closedByListener) {
        // Nothing more of this check is read: a late reply must not reach the handler after
        // the scheduler has given up on it (and maybe started the fallback).
        endConnection();
        resetTempData();
        m_ignoreInput = true;
        throw SocketTimeoutError();
    }
}

void SocketBase::onSocketListen(const QByteArray &bytes)
{
    if (!m_connection)
        return;
    m_serverAnswered = true;
    if (m_ignoreInput)
        return;
    m_pendingData.append(bytes);
    parseBuffer();
    if (!m_ignoreInput && m_pendingData.size() > kMaxReplySize) {
        Logger::warning(typeName(), QStringLiteral("reply over %1 bytes ignored").arg(kMaxReplySize));
        ignoreRestOfInput();
    }
}

void SocketBase::parseBuffer()
{
    const QString tag = typeName();
    while (!m_ignoreInput && m_connection) {
        if (m_pendingLength) {
            const int length = *m_pendingLength;
            if (m_pendingData.size() < length)
                return;
            const QByteArray payload = m_pendingData.left(length);
            m_pendingData.remove(0, length);
            handlePayload(payload);
            return;
        }
        if (m_pendingData.size() < 2)
            return;
        const qint16 code = readInt16(m_pendingData, 0);
        const auto known = static_cast<quint16>(code);
        const bool isKnown = known == responseStatusCheckCMD() || known == responseDataCMD();
        const qsizetype needed = known == responseDataCMD() ? kHeaderSize : 8;
        if (m_pendingData.size() < needed) {
            // A known reply may come in pieces; a short unknown one is dropped at once, so
            // that it is never joined with a reply of a later read.
            if (!isKnown)
                m_pendingData.clear();
            return;
        }
        if (known == responseStatusCheckCMD() && m_processState == 2) {
            // The data of this check is already asked for: one request per check, however
            // many status replies the server sends. A run of them goes in one step.
            qsizetype skipped = 8;
            while (m_pendingData.size() >= skipped + 8 && static_cast<quint16>(readInt16(m_pendingData, skipped)) == known)
                skipped += 8;
            m_pendingData.remove(0, skipped);
            continue;
        }
        Logger::info(tag, QStringLiteral("LISTEN respCMD : ") + QString::number(code, 16));
        const int station = byteAt(m_pendingData, 2);
        const int channel = byteAt(m_pendingData, 3);

        if (known == responseStatusCheckCMD()) {
            const qint32 timeCode = readInt32(m_pendingData, 4);
            m_pendingData.remove(0, 8);
            handleStatusReply(station, channel, timeCode);
            continue;
        }
        if (known == responseDataCMD()) {
            const qint16 length = readInt16(m_pendingData, 4);
            m_pendingData.remove(0, kHeaderSize);
            Logger::info(tag,
                         QStringLiteral("station: %1, channel: %2 데이터 길이 확인 %3").arg(station).arg(channel).arg(length));
            if (length < 0) {
                // A length of 0x8000 or more reads negative: the reply cannot be framed.
                ignoreRestOfInput();
                return;
            }
            m_pendingLength = length;
            continue;
        }
        Logger::warning(tag, QStringLiteral("unknown response : station: %1, channel: %2, tc : %3 /// send requestDataCommand")
                                 .arg(station)
                                 .arg(channel)
                                 .arg(readInt32(m_pendingData, 4)));
        // What follows an unknown reply in the same read cannot be framed; a later read can.
        m_pendingData.clear();
        return;
    }
}

void SocketBase::handleStatusReply(int station, int channel, qint32 timeCode)
{
    const QString tag = typeName();
    if (m_tc < timeCode) {
        m_newTc = timeCode;
        const QByteArray request = command(requestDataCMD());
        Logger::info(tag, QStringLiteral("SOCKET REQUEST DATACMD station: %1, channel: %2, cmd: %3 [[OLD TC %4 /// NEW TC %5]]")
                              .arg(station)
                              .arg(channel)
                              .arg(bytesText(request))
                              .arg(m_tc)
                              .arg(timeCode));
        m_processState = 2;
        sendSocket(request);
        return;
    }
    Logger::info(tag, QStringLiteral("TC IS NOT UPDATED %1, %2, station: %3, channel: %4")
                          .arg(m_tc)
                          .arg(timeCode)
                          .arg(station)
                          .arg(channel));
    onCloseConnection();
}

void SocketBase::handlePayload(const QByteArray &payload)
{
    const QString tag = typeName();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder(payload);
    if (decoder.hasError()) {
        // A whole payload that is not UTF-8 never becomes readable: the check ends by its
        // wait, and the scheduler's fallback asks over HTTP.
        Logger::warning(tag, QStringLiteral("wait a next data..."));
        ignoreRestOfInput();
        return;
    }
    setTc(m_newTc.value_or(0));
    const qint32 tc = m_tc;
    resetTempData();
    Logger::info(tag, QStringLiteral("Data : %1 tc: %2, length: %3").arg(name()).arg(tc).arg(payload.size()));
    if (m_stream.logsPayload)
        Logger::debug(tag, QStringLiteral("Data : ") + text);
    if (m_onData)
        toolkit::fireAndForgetCall(m_onData, tag, tc, text);
    onCloseConnection();
}

void SocketBase::ignoreRestOfInput()
{
    m_ignoreInput = true;
    m_pendingData.clear();
    m_pendingLength.reset();
}

void SocketBase::onCloseConnection()
{
    closeWithCommand();
    onSocketEnd();
    Logger::debug(typeName(), QStringLiteral("소켓 통신 종료 GRACE CLOSE : ") + bytesText(connectionCloseCommand()));
}

void SocketBase::onSocketEnd()
{
    resetTempData();
    m_ignoreInput = true;
    m_closedByListener = true;
    completeLater(m_completer, true);
}

void SocketBase::resetTempData()
{
    m_pendingData.clear();
    m_pendingLength.reset();
    m_newTc.reset();
}

void SocketBase::sendSocket(const QByteArray &bytes)
{
    Logger::debug(typeName(), QStringLiteral("check value processState: %1").arg(m_processState));
    if (!m_connection || !m_connection->send(bytes))
        Logger::error(typeName(), QStringLiteral("sendSocket failed : ") + bytesText(bytes));
}

SocketConnection *SocketBase::takeConnection()
{
    SocketConnection *connection = m_connection.data();
    m_connection = nullptr;
    if (connection) {
        disconnect(connection, nullptr, this, nullptr);
        // The connection deletes itself once it is closed; owned by this listener it would
        // be destroyed with it, and a close still queued would never go out.
        connection->setParent(nullptr);
    }
    return connection;
}

void SocketBase::closeWithCommand()
{
    if (SocketConnection *connection = takeConnection()) {
        if (!connection->send(connectionCloseCommand()))
            Logger::critical(typeName(), QStringLiteral("the close command could not be sent"));
        connection->closeAndDelete();
    }
}

void SocketBase::endConnection()
{
    if (m_serverAnswered)
        closeWithCommand();
    else
        dropConnection();
}

void SocketBase::dropConnection()
{
    if (SocketConnection *connection = takeConnection())
        connection->abortAndDelete();
}
