#pragma once

#include "platform/scheduler.h"
#include "toolkit/completer.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

class SocketConnection;

// A check whose reply did not come within the wait; processState() tells how far it got.
class SocketTimeoutError : public std::runtime_error
{
public:
    SocketTimeoutError();
};

// A check that could not reach the server (refused, unreachable, or not connected in time).
class SocketConnectionError : public std::runtime_error
{
public:
    explicit SocketConnectionError(const QString &error);
};

// The client side of one live stream of the socket server. Each call() opens one short TCP
// connection, asks for the stream's time code, asks for the data only when that time code is
// newer than the one held, hands the payload to the data handler and closes the connection.
// The subclasses fix the stream. The time code is set back to 0 at every local midnight the
// wall clock reaches, so the first check of a day always fetches the data; a clock set back
// across midnight reaches that midnight again, and it is set back again then.
class SocketBase : public QObject
{
    Q_OBJECT
public:
    // Started without waiting, with the new time code and the payload text ("" when the
    // stream has no current data).
    using DataHandler = std::function<QCoro::Task<void>(qint32 tc, QString text)>;
    // The HTTP fallback for a data request left unanswered; run by the socket scheduler.
    using FailHandler = std::function<QCoro::Task<void>()>;
    using PlayingTest = std::function<bool()>;

    // What a subclass fixes: its names, its two command codes, whether it runs in simple
    // mode and whether its payload text may appear in the debug log (never for the chat, whose
    // payload carries other listeners' secret lines).
    struct Stream
    {
        const char *typeName;
        const char *name;
        quint8 statusCode;
        quint8 dataCode;
        bool allowInSimpleMode;
        bool logsPayload;
    };

    static constexpr qint64 kConnectWaitMs = 3000;
    static constexpr qint64 kReplyWaitMs = 3000;
    static constexpr int kHeaderSize = 6;
    static constexpr int kMaxPayloadSize = 32767;
    // The reassembly buffer never holds more than one largest data reply.
    static constexpr int kMaxReplySize = kHeaderSize + kMaxPayloadSize;

    SocketBase(const Stream &stream, QString serverIP, int ch, int station, DataHandler onData, FailHandler onFail,
               PlayingTest isPlayingState = {}, QObject *parent = nullptr);
    ~SocketBase() override;

    // One check. Ends normally when the listener closed the connection (or did not connect:
    // removed, no address, simple mode, background); throws SocketConnectionError when the
    // connection cannot be made within kConnectWaitMs, and SocketTimeoutError when no
    // complete reply came within kReplyWaitMs of the status check.
    virtual QCoro::Task<void> call();
    // Cancels the daily reset and marks the listener removed; a running check goes on.
    void dispose();

    QString typeName() const { return QString::fromLatin1(m_stream.typeName); }
    QString name() const { return QString::fromLatin1(m_stream.name); }
    quint8 requestStatusCheckCMD() const { return m_stream.statusCode; }
    quint8 requestDataCMD() const { return m_stream.dataCode; }
    quint16 responseStatusCheckCMD() const { return 0x0A00 | m_stream.statusCode; }
    quint16 responseDataCMD() const { return 0x0A00 | m_stream.dataCode; }
    bool allowInSimpleMode() const { return m_stream.allowInSimpleMode; }
    // The configured port of the socket server.
    static quint16 serverPORT();
    static QByteArray connectionCloseCommand();
    static bool backgroundState();

    const QString &serverIP() const { return m_serverIP; }
    int ch() const { return m_ch; }
    int station() const { return m_station; }
    qint32 tc() const { return m_tc; }
    void setTc(qint32 tc);
    int processState() const { return m_processState; }
    bool removed() const { return m_removed; }
    bool hasPlayingTest() const { return static_cast<bool>(m_isPlayingState); }
    const FailHandler &onFail() const { return m_onFail; }

    // The four-byte request [0x00, code, station, channel].
    QByteArray command(quint8 code) const;
    // Bytes as a list of decimal values, "[0, 255, 3, 1]", for the log.
    static QString bytesText(const QByteArray &bytes);

private:
    void onSocketListen(const QByteArray &bytes);
    // Reads as many whole replies from the buffer as it holds.
    void parseBuffer();
    void handleStatusReply(int station, int channel, qint32 timeCode);
    void handlePayload(const QByteArray &payload);
    void ignoreRestOfInput();
    void onCloseConnection();
    void onSocketEnd();
    void resetTempData();
    void sendSocket(const QByteArray &bytes);
    // Detaches the running check's connection from this listener and hands it out.
    SocketConnection *takeConnection();
    // Sends the close command and closes the connection once it has gone out.
    void closeWithCommand();
    // Ends the running check's connection: with the close command once the server has
    // answered on it, at once otherwise (a server that never answered may not be reading).
    void endConnection();
    // Drops the connection at once, for a connection that broke, closed or never opened.
    void dropConnection();
    void armDailyReset();
    // Arms the reset anew when the wall clock was set back before the midnight already reset.
    void checkClockSetBack();

    Stream m_stream;
    QString m_serverIP;
    int m_ch;
    int m_station;
    qint32 m_tc = 0;
    std::optional<qint32> m_newTc;
    QByteArray m_pendingData;
    std::optional<int> m_pendingLength;
    bool m_ignoreInput = false;
    bool m_closedByListener = false;
    // Something came from the server on the running check's connection.
    bool m_serverAnswered = false;
    // Completed with true when the listener closed the connection, false when the wait ran
    // out; the first wins.
    toolkit::Completer<bool> m_completer;
    DataHandler m_onData;
    FailHandler m_onFail;
    PlayingTest m_isPlayingState;
    int m_processState = 0;
    bool m_removed = false;
    platform::ScheduledTimer m_dailyReset;
    platform::ScheduledTimer m_clockWatch;
    qint64 m_resetAtMs = 0; // the midnight armed, in milliseconds since the epoch
    QPointer<SocketConnection> m_connection;
};
