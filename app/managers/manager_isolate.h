#pragma once

#include "toolkit/receive_port.h"
#include "toolkit/send_port.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

class StationManager;

// The application's one way in for code that runs outside the user-interface flow (timer and
// alarm callbacks, other threads): a message port registered under "RoziziMainIsolate".
// A message is a map, or the JSON text of a map, whose keys name actions; they are handled
// in a fixed order: "alarmChannel", "alarmID", "selectChannel", "updateLiveData", "stopper",
// "notiDestroy". Each message is handled by its own run, so one that waits (an alarm, the
// stop, its dialog) does not hold back the next.
class IsolateManager : public QObject
{
    Q_OBJECT
public:
    static const QString kMainPortName;
    static const QString kAudioServicePortName;
    static const QString kStopperMessage;

    // What the port's messages do beyond the station choice; an empty action is skipped.
    struct Actions
    {
        // Starts downloading the programme now and the live data of the channel and region,
        // without waiting (the live data service).
        std::function<void(int channel, int region)> updateLiveData;
        // The alarm list's handler of a fired alarm; answers the channel to select, if any.
        std::function<QCoro::Task<std::optional<int>>(int alarmId)> alarmCallback;
        // The player's stop check.
        std::function<QCoro::Task<void>()> stop;
        // Shows the stop dialog (one button, exclamation icon) when the root navigator is
        // mounted and completes when it is closed; answers whether it was shown.
        std::function<QCoro::Task<bool>(QString message)> showStopDialog;
        // Quits the application.
        std::function<QCoro::Task<void>()> destroy;
    };

    IsolateManager(StationManager &stationManager, Actions actions, QObject *parent = nullptr);
    ~IsolateManager() override;

    toolkit::SendPort sendPort() const { return m_receiver.sendPort(); }

    // Sends the map, with "programNowData": true added, to the audio service's port when one
    // is registered (none is, on this platform).
    static void sendMessage(QVariantMap &message);

    // The message as a map: JSON text must hold a map (else std::runtime_error); a map is
    // taken as it is; anything else is an empty map.
    static QVariantMap messageToMap(const QVariant &message);

private:
    QCoro::Task<void> handleMessage(QVariant message);
    void selectChannel(int channel);

    QPointer<StationManager> m_stationManager;
    Actions m_actions;
    toolkit::ReceivePort m_receiver;
};
