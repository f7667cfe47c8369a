#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

class RouteSplashController;

// The start-up checks, in the order they run. Only checkAppInfo can answer false; it is
// also the only step that switches safe mode on.
enum class MainCheckSequence {
    appInitialize,
    checkAppInfo,
    checkUserInfo,
    fetchProgramNowInfo,
    fetchAdverIntroAudio,
    fetchAdverTermSubBannere,
    fetchPodcast,
    checkIgnoreBatteryOptimizations,
    checkNotificationPermission,
    alarmReProgram,
    end,
};

// "MainCheckSequence." followed by the step's name.
QString toString(MainCheckSequence step);

// What a step replaced for a test runs with: the controller that runs the checks.
struct StartupContext
{
    RouteSplashController *controller = nullptr;
};

namespace MainCheckSequenceExt {

using Behavior = std::function<QCoro::Task<bool>(StartupContext context)>;

// What a test put in the step's place; empty when the step runs as it is.
Behavior overridden(MainCheckSequence step);
// Replaces a step's operation for a test; an empty one puts the real one back.
void overrideForTesting(MainCheckSequence step, Behavior behavior);
// The step after step; end stays end.
MainCheckSequence next(MainCheckSequence step);

} // namespace MainCheckSequenceExt
