// The socket listeners' frame reader: one check of a listener against a peer that answers
// with the input, cut into reads where the input says. Input: one byte, the time code the
// listener already holds; then reads, each a length byte (1 to 255) and that many bytes, a
// length byte of 0 giving the rest of the input as one read.
//
// Whatever arrives, a check hands on at most one payload, only for a newer time code (or 0
// for data no status reply asked for), never longer than a reply can frame, asks for the data
// at most once, and ends by its wait.
#include "app/managers/manager_app.h"
#include "app/sockets/socket_base.h"
#include "app/utils/logger.h"
#include "fuzz/fed_connection.h"
#include "fuzz/fuzz_entry.h"
#include "platform/app_config.h"
#include "testkit/fake_time.h"
#include "toolkit/fire_and_forget.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <memory>

namespace {

using fuzzing::FedConnection;
using fuzzing::settle;

constexpr quint8 kStatusCode = 0x01;
constexpr quint8 kDataCode = 0x02;

struct Delivery
{
    int count = 0;
    qint32 tc = 0;
    qsizetype textLength = 0;
};

Delivery delivered;

QCoro::Task<void> recordDelivery(qint32 tc, QString text)
{
    ++delivered.count;
    delivered.tc = tc;
    delivered.textLength = text.size();
    co_return;
}

QCoro::Task<void> runCheck(SocketBase *socket, bool *finished)
{
    try {
        co_await socket->call();
    } catch (const SocketTimeoutError &) {
    } catch (const SocketConnectionError &) {
    }
    *finished = true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzing::silenceQtMessages();
    static QCoreApplication app(*argc, *argv);
    Logger::setWriters([](const QString &) {}, [](const QString &, const QString &) {});
    // Every line is formatted, so that the log's own formatting of what arrived runs too.
    Logger::loggerLevel = LoggingLevel::Debug;
    platform::AppConfig config;
    config.socketPort = 9;
    platform::setConfig(config);
    AppManager::setAppRunningState(AppRunningState::normal);
    FedConnection::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    delivered = {};
    FedConnection::sent.clear();
    // Time of its own for every input, at noon: the daily reset of the time code never
    // falls inside a check.
    fakes::VirtualTime time(QDateTime(QDate(2026, 12, 15), QTime(12, 0), Qt::LocalTime));
    const qint32 heldTc = data[0];
    SocketBase::Stream stream{"SocketFuzz", "fuzz", kStatusCode, kDataCode, true, true};
    auto socket = std::make_unique<SocketBase>(stream, QStringLiteral("127.0.0.1"), 1, 3, &recordDelivery, SocketBase::FailHandler{});
    socket->setTc(heldTc);

    bool finished = false;
    toolkit::fireAndForget(runCheck(socket.get(), &finished), QStringLiteral("fuzz_frames"));
    settle();
    fuzzing::check(!FedConnection::last.isNull() || finished, "the check neither connected nor ended");

    std::size_t at = 1;
    while (at < size && FedConnection::last) {
        const std::size_t length = data[at] == 0 ? size - at - 1 : std::min<std::size_t>(data[at], size - at - 1);
        ++at;
        const QByteArray read(reinterpret_cast<const char *>(data + at), static_cast<qsizetype>(length));
        at += length;
        FedConnection::last->feed(read);
        settle();
    }
    time.advance(SocketBase::kReplyWaitMs + 1);
    settle();

    fuzzing::check(finished, "a check did not end by its wait");
    const auto dataRequests = std::count_if(FedConnection::sent.cbegin(), FedConnection::sent.cend(), [](const QByteArray &bytes) {
        return bytes.size() == 4 && static_cast<quint8>(bytes.at(1)) == kDataCode;
    });
    fuzzing::check(dataRequests <= 1, "the data was asked for more than once in one check");
    fuzzing::check(delivered.count <= 1, "one check handed on more than one payload");
    if (delivered.count == 1) {
        // A data reply that no status reply asked for is handed on with time code 0.
        fuzzing::check(delivered.tc > heldTc || delivered.tc == 0, "a payload handed on for a time code that is not newer");
        fuzzing::check(delivered.textLength <= SocketBase::kMaxPayloadSize, "a payload longer than a reply can frame");
        fuzzing::check(socket->tc() == delivered.tc, "the time code held is not the one handed on");
    } else {
        fuzzing::check(socket->tc() == heldTc, "the time code moved without a payload");
    }
    socket.reset();
    settle();
    return 0;
}
