// The texts the services decode from the socket server, their message port and their own
// preferences. The first byte chooses the reader:
//   0  chat: the chat listener's socket payloads (the rest, cut at 0x1E into payloads)
//   1  live data: one live stream's socket payload (the second byte chooses the stream)
//   2  programme now: the text of a programme-now reply for a channel (the second byte)
//   3  sent chats: the stored "chatList" entries (cut at 0x1E)
//   4  listened podcasts: the stored "listenPodcastList" entries (cut at 0x1E)
//   5  poll answers: the stored "MyPollSelect-<userNo>" text
//   6  message port: a message text to the main port
//   7  sleep timer: the stored "RoziziStopper" text
//   8  alarms: the stored "RoziziAlarmList" entries (cut at 0x1E), read by the start-up check
// A reader either reads the text or refuses it as it says it does; what it keeps is what the
// listener may see and what it stores reads back the same.
#include "app/managers/chat_info.h"
#include "app/managers/manager_alarm.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_cache_data_api.h"
#include "app/managers/manager_chat_info.h"
#include "app/managers/manager_healty_check_service.h"
#include "app/managers/manager_isolate.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_real_time.h"
#include "app/managers/manager_socket.h"
#include "app/managers/manager_station.h"
#include "app/managers/setting_register.h"
#include "app/managers/station_info.h"
#include "app/models/model_json.h"
#include "app/models/model_program.h"
#include "app/utils/logger.h"
#include "fuzz/fed_connection.h"
#include "fuzz/fuzz_entry.h"
#include "platform/app_config.h"
#include "platform/platform_services.h"
#include "testkit/fake_time.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/port_name_server.h"

#include <QCoroTask>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <memory>
#include <optional>

namespace {

using fuzzing::FedConnection;
using fuzzing::settle;

constexpr char kSeparator = '\x1e';
constexpr int kOnairProgram = 2101;

platform::Preferences *prefs = nullptr;

QStringList entriesOf(const QByteArray &bytes)
{
    QStringList entries;
    for (const QByteArray &entry : bytes.split(kSeparator))
        entries.append(QString::fromUtf8(entry));
    return entries;
}

// Runs a service's read, which reads the preferences and never waits, to its end; a text the
// read refuses throws JsonTypeError, which is what it says it does. (QCoro::waitFor would
// wait for ever on a task that throws.)
template<typename T>
std::optional<T> readOrRefused(QCoro::Task<T> task)
{
    std::optional<T> result;
    bool ended = false;
    toolkit::fireAndForget([](QCoro::Task<T> read, std::optional<T> &out, bool &done) -> QCoro::Task<void> {
        try {
            out.emplace(co_await std::move(read));
        } catch (const JsonTypeError &) {
        }
        done = true;
    }(std::move(task), result, ended),
                           QStringLiteral("fuzz_managers"));
    fuzzing::check(ended, "a read of the preferences waited or threw something else");
    return result;
}

bool readOrRefused(QCoro::Task<void> task)
{
    return readOrRefused([](QCoro::Task<void> read) -> QCoro::Task<bool> {
               co_await std::move(read);
               co_return true;
           }(std::move(task)))
        .has_value();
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

// Hands the payload to the registered listener of the stream as the socket server's data
// reply. The payload is made valid UTF-8 and short enough to frame first: what the frame
// reader refuses never reaches a service (the frames target covers that).
void deliver(const SocketManager &sockets, const QString &id, const QByteArray &bytes)
{
    std::shared_ptr<SocketItem> item;
    for (const auto &registered : sockets.sockets()) {
        if (registered->id == id && !registered->removed)
            item = registered;
    }
    fuzzing::check(item && item->socket, "the stream was not registered");
    QByteArray payload = QString::fromUtf8(bytes.left(SocketBase::kMaxPayloadSize)).toUtf8();
    if (payload.size() > SocketBase::kMaxPayloadSize)
        return;
    SocketBase &socket = *item->socket;
    QByteArray reply(SocketBase::kHeaderSize, '\0');
    qToBigEndian<quint16>(socket.responseDataCMD(), reply.data());
    reply[2] = static_cast<char>(socket.station());
    reply[3] = static_cast<char>(socket.ch());
    qToBigEndian<qint16>(static_cast<qint16>(payload.size()), reply.data() + 4);

    bool finished = false;
    toolkit::fireAndForget(runCheck(&socket, &finished), QStringLiteral("fuzz_managers"));
    settle();
    fuzzing::check(!FedConnection::last.isNull(), "the listener did not connect");
    FedConnection::last->feed(reply + payload);
    settle();
    fuzzing::check(finished, "a framed payload did not end the check");
}

// The long-lived services the live-data services are built on, made afresh for every input.
struct LiveServices
{
    LiveServices() { sockets.setServerIP(QStringLiteral("127.0.0.1")); }

    CacheDataApiManager polling{[](QString, int, int) -> QCoro::Task<std::optional<CacheDataApiManager::Response>> {
        co_return std::nullopt; // never asked: every stream goes over the socket
    }};
    SocketManager sockets;
};

void readChat(const QByteArray &bytes)
{
    const quint8 flags = bytes.isEmpty() ? 0 : static_cast<quint8>(bytes.at(0));
    LiveServices live;
    MyDataManager myData;
    AppSettingManager settings;
    prefs->setBool(QStringLiteral("HideUser"), flags & 1);
    ChatInfoManager chat(
        live.polling, live.sockets, [] { return true; }, myData, settings);
    ModelProgram onair;
    onair.pid = kOnairProgram;
    chat.onOnairProgramChanged(1, onair, 0);
    for (const QByteArray &payload : bytes.mid(1).split(kSeparator)) {
        chat.setIsScrollTop(!(flags & 2));
        deliver(live.sockets, ChatInfoManager::kStreamId, payload);
    }
    settle();

    QSet<qint64> ids;
    for (const QList<ChatInfo> *lines : {&chat.boardList(), &chat.tempList()}) {
        for (const ChatInfo &line : *lines) {
            fuzzing::check(!ids.contains(line.talkID), "a chat line is shown twice");
            ids.insert(line.talkID);
            fuzzing::check(line.postType != ChatPostType::secret || line.userNo == AuthManager::userNo(),
                           "another listener's secret line is kept");
            fuzzing::check(!line.userID.isEmpty(), "the listener's own line echoed back is kept");
        }
    }
}

void readLiveData(const QByteArray &bytes)
{
    static const QString kStreams[] = {QStringLiteral("vr"), QStringLiteral("os"), QStringLiteral("p"), QStringLiteral("nn")};
    const QString &stream = kStreams[(bytes.isEmpty() ? 0 : static_cast<quint8>(bytes.at(0))) % 4];
    LiveServices live;
    HealtyCheckService health([] { return true; });
    ProgramInfoDataManager data(live.sockets, live.polling, health, [] { return true; });
    // Before the first station change the service's channel and region are -1: streams of
    // that channel and region are current, so their data is kept.
    data.connectLiveServer(data.currentChannelIndex(), data.currentStationIndex());
    deliver(live.sockets, stream, bytes.mid(1));
    settle();
    if (data.visibleRadio()) {
        // A window that opens or closes later is on the scheduler; one held without a
        // closing has no times at all.
        fuzzing::check(data.hasVisibleRadioTimer() || (data.visibleRadio()->startTime == 0 && data.visibleRadio()->endTime == 0),
                       "a visible radio held without its window");
    }
    data.dispose();
}

void readProgramNow(const QByteArray &bytes)
{
    const int channel = (bytes.isEmpty() ? 0 : static_cast<quint8>(bytes.at(0))) % ProgramInfoDataManager::kChannelCount;
    LiveServices live;
    HealtyCheckService health([] { return true; });
    ProgramInfoDataManager data(live.sockets, live.polling, health, [] { return true; });
    // A programme of no channel stands for "no list taken".
    ModelProgram none;
    none.ch = -1;
    RealTimeManager::setProgNowAndNextBySocket({none});
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.mid(1), &error);
    if (error.error == QJsonParseError::NoError && doc.isObject())
        data.onReceiveProgramNowData(doc.object(), 0, channel);
    settle();
    const QList<ModelProgram> &taken = RealTimeManager::progNowAndNextBySocket();
    if (!(taken.size() == 1 && taken.first().ch == -1)) {
        for (const ModelProgram &program : taken)
            fuzzing::check(program.ch == channel, "a programme now of another channel");
    }
    data.dispose();
}

void readSentChats(const QByteArray &bytes)
{
    const QStringList entries = entriesOf(bytes);
    prefs->setStringList(QStringLiteral("chatList"), entries);
    MyDataManager myData;
    if (const auto chats = readOrRefused(myData.getMyChatList())) {
        fuzzing::check(chats->size() == entries.size(), "a stored chat was lost");
        for (const ModelMyChat &chat : *chats)
            fuzzing::check(!chat.content.contains(QLatin1Char('\n')), "a sent chat shows a raw line break");
    }
}

void readListenedPodcasts(const QByteArray &bytes)
{
    const QStringList entries = entriesOf(bytes);
    prefs->setStringList(QStringLiteral("listenPodcastList"), entries);
    MyDataManager myData;
    if (const auto podcasts = readOrRefused(myData.getListenPodcastList())) {
        for (const ModelPodcast &podcast : *podcasts) {
            fuzzing::check(!podcast.itemList.isEmpty(), "a listened podcast without an episode");
            const auto listened = readOrRefused(myData.checkListenPodcast(podcast.itemList.first().itemID));
            fuzzing::check(listened && listened->has_value(), "a listened podcast is not found by its episode");
        }
    }
}

void readPollAnswers(const QByteArray &bytes)
{
    prefs->setString(MyDataManager::myPollSelectKey(), QString::fromUtf8(bytes));
    MyDataManager myData;
    // A stored text that is not a map of numbers is dropped, never thrown.
    fuzzing::check(readOrRefused(myData.restoreMyPollSelect()), "stored poll answers were thrown");
    QMap<qint64, int> answers;
    const QJsonObject stored = QJsonDocument::fromJson(bytes).object();
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        bool isNumber = false;
        const qint64 pollID = it.key().toLongLong(&isNumber);
        if (isNumber && QString::number(pollID) == it.key())
            answers.insert(pollID, myData.getMyPollSelect(pollID));
    }
    // What it keeps is stored again and reads back the same.
    myData.saveMyPollSelect();
    fuzzing::check(readOrRefused(myData.restoreMyPollSelect()), "stored poll answers were thrown");
    for (auto it = answers.cbegin(); it != answers.cend(); ++it)
        fuzzing::check(myData.getMyPollSelect(it.key()) == it.value(), "a poll answer does not read back as stored");
}

void readPortMessage(const QByteArray &bytes)
{
    StationManager station;
    IsolateManager::Actions actions;
    actions.alarmCallback = [](int alarmId) -> QCoro::Task<std::optional<int>> { co_return alarmId; };
    actions.updateLiveData = [](int, int) {};
    actions.stop = []() -> QCoro::Task<void> { co_return; };
    actions.showStopDialog = [](QString) -> QCoro::Task<bool> { co_return false; };
    actions.destroy = []() -> QCoro::Task<void> { co_return; };
    IsolateManager isolate(station, actions);
    const auto port = toolkit::PortNameServer::lookupPortByName(IsolateManager::kMainPortName);
    fuzzing::check(port.has_value() && port->send(QString::fromUtf8(bytes)), "the main port does not take a message");
    settle();
    fuzzing::check(station.currentChannelIndex() >= 0 && station.currentChannelIndex() < kChannelCount,
                   "a message selected a channel that does not exist");
}

void readSleepTimer(const QByteArray &bytes, fakes::VirtualTime &time)
{
    prefs->setString(SettingRegister::stopper.key(), QString::fromUtf8(bytes));
    AlarmManager::resetForTesting();
    if (!readOrRefused(AlarmManager::stopperFetch()))
        return;
    const ModelStopper read = AlarmManager::stopper();
    fuzzing::check(AlarmManager::isStopperArmed() == (read.enabled && read.stopTime.has_value()),
                   "the sleep timer is armed against its setting");
    // What it read is stored again as it stands and reads back the same.
    const bool again = readOrRefused(AlarmManager::setStopperTime());
    fuzzing::check(again && AlarmManager::stopper() == read, "the sleep timer does not read back as stored");
    // An armed stop fires within a day.
    time.advance(24 * 3600 * 1000 + 1000);
    fuzzing::check(!AlarmManager::isStopperArmed(), "the sleep timer did not stop within a day");
    AlarmManager::resetForTesting();
}

void readAlarms(const QByteArray &bytes)
{
    prefs->setStringList(SettingRegister::alarms.key(), entriesOf(bytes));
    prefs->remove(SettingRegister::alarmChannel.key());
    if (!readOrRefused(AlarmManager::alarmSplashPrefSetter()))
        return;
    // A channel is left for this start only when an alarm is due now.
    if (const std::optional<qint64> channel = prefs->getInt(SettingRegister::alarmChannel.key())) {
        const QDateTime now = platform::clock().nowLocal();
        bool due = false;
        for (const ModelAlarm &alarm : AlarmManager::parseAlarmList(entriesOf(bytes))) {
            due = due
                  || (alarm.channel() == *channel && alarm.alarmTime().hour() == now.time().hour()
                      && alarm.alarmTime().minute() == now.time().minute());
        }
        fuzzing::check(due, "an alarm channel left for a start with no alarm due");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzing::silenceQtMessages();
    static QCoreApplication app(*argc, *argv);
    Logger::setWriters([](const QString &) {}, [](const QString &, const QString &) {});
    platform::AppConfig config;
    config.socketPort = 9;
    platform::setConfig(config);
    AppManager::setAppRunningState(AppRunningState::normal);
    FedConnection::install();
    // In memory where the machine has it: every preference written is synced to its disk.
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/fuzz-managers-XXXXXX")
                                                                          : QDir::tempPath() + QStringLiteral("/fuzz-managers-XXXXXX"));
    static platform::Preferences store(QDir(folder.path()).filePath(QStringLiteral("preferences.json")));
    prefs = &store;
    platform::installPreferences(prefs);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size - 1));
    // Time and state of their own for every input, on a Monday at noon.
    fakes::VirtualTime time(QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::LocalTime));
    prefs->clear();
    RealTimeManager::resetForTesting();
    FedConnection::sent.clear();
    switch (data[0] % 9) {
    case 0: readChat(bytes); break;
    case 1: readLiveData(bytes); break;
    case 2: readProgramNow(bytes); break;
    case 3: readSentChats(bytes); break;
    case 4: readListenedPodcasts(bytes); break;
    case 5: readPollAnswers(bytes); break;
    case 6: readPortMessage(bytes); break;
    case 7: readSleepTimer(bytes, time); break;
    default: readAlarms(bytes); break;
    }
    settle();
    return 0;
}
