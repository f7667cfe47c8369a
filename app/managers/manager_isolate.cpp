/*
 * Receives messages on a named port and turns their keys into actions. Each received message
 * starts handleMessage, which decodes it with messageToMap, then tests the keys in turn and calls
 * the station manager or the callbacks in Actions. The manager can be destroyed while a callback
 * is awaited, so a QPointer is checked before members are used again. sendMessage works the other
 * way and looks up the audio service's port by name at each call.
 */
#include "app/managers/manager_isolate.h"

#include "app/managers/manager_station.h"
#include "app/managers/setting_register.h"
#include "app/models/model_json.h"
#include "app/utils/logger.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/port_name_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <stdexcept>

namespace {

const QString kTag = QStringLiteral("IsolateManager");

bool present(const QJsonObject &message, const char *key)
{
    return !jsonread::isMissing(message.value(QLatin1String(key)));
}

QString messageText(const QVariant &message)
{
    if (message.typeId() == QMetaType::QString)
        return message.toString();
    // QVariant::toString() gives an empty string for a map, so the map is written as compact JSON
    // to show up in the log.
    if (message.typeId() == QMetaType::QVariantMap)
        return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(message.toMap())).toJson(QJsonDocument::Compact));
    return message.toString();
}

} // namespace

const QString IsolateManager::kMainPortName = QStringLiteral("RoziziMainIsolate");
const QString IsolateManager::kAudioServicePortName = QStringLiteral("RoziziAudioServiceIsolate");
const QString IsolateManager::kStopperMessage = QStringLiteral(
    "정지 설정에 의해\n재생이 정지되었습니다.\n[전체]-환경설정 화면에서\n정지 설정을 확인할 수 있습니다.");

IsolateManager::IsolateManager(StationManager &stationManager, Actions actions, QObject *parent)
    : QObject(parent)
    , m_stationManager(&stationManager)
    , m_actions(std::move(actions))
{
    // A mapping left by an earlier manager would catch this manager's messages.
    toolkit::PortNameServer::removePortNameMapping(kMainPortName);
    toolkit::PortNameServer::registerPortWithName(m_receiver.sendPort(), kMainPortName);
    Logger::debug(kTag, QStringLiteral("IsolateManager initialized.."));
    connect(&m_receiver, &toolkit::ReceivePort::received, this,
            [this](const QVariant &message) { toolkit::fireAndForget(handleMessage(message), kTag); });
}

IsolateManager::~IsolateManager()
{
    const auto registered = toolkit::PortNameServer::lookupPortByName(kMainPortName);
    // A later manager may have taken over the name; its mapping must stay, so only this manager's
    // own port is unregistered.
    if (registered && *registered == m_receiver.sendPort())
        toolkit::PortNameServer::removePortNameMapping(kMainPortName);
}

void IsolateManager::sendMessage(QVariantMap &message)
{
    // The map is the caller's own, so it keeps the added key after the call, and a value already
    // under that key is replaced.
    message.insert(QStringLiteral("programNowData"), true);
    Logger::debug(kTag, QStringLiteral("Sending message TO AUDIO_SERVICE .."));
    const auto port = toolkit::PortNameServer::lookupPortByName(kAudioServicePortName);
    if (port && !port->send(message))
        Logger::debug(kTag, QStringLiteral("sending err : the port is closed"));
}

QVariantMap IsolateManager::messageToMap(const QVariant &message)
{
    if (message.typeId() == QMetaType::QString) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(message.toString().toUtf8(), &error);
        // Valid JSON is not enough: "[1]" parses without an error but has no keys to read, so it
        // is refused too.
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            throw std::runtime_error("the message is not the JSON text of a map");
        return doc.object().toVariantMap();
    }
    if (message.typeId() == QMetaType::QVariantMap)
        return message.toMap();
    return {};
}

void IsolateManager::selectChannel(int channel)
{
    // The pointer turns null when the station manager is destroyed; a selection arriving after
    // that is dropped.
    if (m_stationManager)
        m_stationManager->setCurrentChannelIndex(channel);
}

// The message is taken by value because the coroutine can outlive the signal's argument; a
// reference would dangle after the first wait.
QCoro::Task<void> IsolateManager::handleMessage(QVariant message)
{
    const QString isolate = QString::number(qHash(reinterpret_cast<quintptr>(QThread::currentThreadId())));
    Logger::warning(kTag, QStringLiteral("Main Receiver ") + isolate + QStringLiteral(" Received message : ") + messageText(message));
    // A value of the wrong type throws JsonTypeError: the rest of this message is not handled.
    const QJsonObject map = QJsonObject::fromVariantMap(messageToMap(message));
    QPointer<IsolateManager> self(this);

    if (present(map, "alarmChannel")) {
        // Read before the stored alarm channel is removed, so a value of the wrong type throws
        // while the setting is still in place.
        const int channel = jsonread::integer(map, "alarmChannel");
        SettingRegister::alarmChannel.remove();
        selectChannel(channel);
    }
    if (present(map, "alarmID")) {
        const int alarmId = jsonread::integer(map, "alarmID");
        // The local copy keeps the callback alive during the wait even if the manager, and
        // m_actions with it, is destroyed.
        if (const auto alarmCallback = m_actions.alarmCallback) {
            const std::optional<int> channel = co_await alarmCallback(alarmId);
            if (!self)
                co_return;
            if (channel)
                selectChannel(*channel);
        }
    }
    // Comes after both alarm keys, so it has the last word: with "alarmChannel" 1 and
    // "selectChannel" 2 the final selection is 2.
    if (const std::optional<int> channel = jsonread::optionalInt(map, "selectChannel"))
        selectChannel(*channel);
    // The indices are read after the selections above, so a message that also selects a channel
    // asks with what the station manager holds afterwards.
    if (present(map, "updateLiveData") && m_actions.updateLiveData && m_stationManager)
        m_actions.updateLiveData(m_stationManager->currentChannelIndex(), m_stationManager->currentStationIndex());
    if (present(map, "stopper")) {
        if (const auto stop = m_actions.stop) {
            co_await stop();
            if (!self)
                co_return;
        }
        if (const auto showStopDialog = m_actions.showStopDialog) {
            const bool shown = co_await showStopDialog(kStopperMessage);
            // A dialog that was shown ends the handling, so "notiDestroy" in the same message is
            // then skipped; it is still reached when no dialog could be shown.
            if (!self || shown)
                co_return;
        }
    }
    // Last step: no member is used after this wait, so self needs no further check.
    if (present(map, "notiDestroy")) {
        if (const auto destroy = m_actions.destroy)
            co_await destroy();
    }
}
