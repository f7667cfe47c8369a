#pragma once

#include "app/models/model_program.h"
#include "platform/scheduler.h"
#include "toolkit/change_notifier.h"

#include <functional>
#include <optional>

class OnairProgramProvider;
class PlayerProvider;

// The heartbeat: while the player plays a real programme, tells the statistics server which
// programme the listener hears, first after a start delay and then every period. It also
// carries the server's order to block live data requests for the rest of the run.
class HealtyCheckService : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    using PlayingTest = std::function<bool()>;

    // Used for a period or start delay that is not set, or set to 0 or below.
    static constexpr int kDefaultSec = 150;

    // Asks the player whether it plays.
    explicit HealtyCheckService(const PlayerProvider &player, QObject *parent = nullptr);
    explicit HealtyCheckService(PlayingTest isPlaying, QObject *parent = nullptr);
    ~HealtyCheckService() override;

    // The server's heartbeat timing in seconds; a value of 0 or below counts as not set.
    void setPeriod(int period, int startSec);
    std::optional<int> hbPeriodSec() const { return m_hbPeriodSec; }
    std::optional<int> hbStartSec() const { return m_hbStartSec; }

    // Blocks live data requests for the rest of the run and notifies.
    void socketDisable();
    bool dataReqBlocked() const { return m_dataReqBlocked; }

    // The programme being listened to becomes the heartbeat's programme.
    void updateProgInfo(const ModelProgram &program);
    // What the root calls when the station or the programme on air changes: updateProgInfo
    // with the programme on air of the current channel.
    void update(const OnairProgramProvider &onair);

    // Arms the heartbeat: after the start delay when first, else after the period. A running
    // heartbeat timer is cancelled first.
    void heartBeatStart(bool first);
    void heartBeatStop();
    bool isHeartBeatRunning() const { return m_heartBeatTimer.isActive(); }
    void dispose();

private:
    void onHeartBeat();

    PlayingTest m_isPlaying;
    std::optional<int> m_hbStartSec;
    std::optional<int> m_hbPeriodSec;
    bool m_dataReqBlocked = false;
    platform::ScheduledTimer m_heartBeatTimer;
};
