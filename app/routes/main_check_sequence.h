#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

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

// What a step runs with: the splash page (dialogs are shown over it while it is mounted) and
// its controller, which does the step's work. The controller is shared with the steps: a step
// may still be running when the window closes and the page goes.
struct StartupContext
{
    QPointer<QWidget> page;
    std::shared_ptr<RouteSplashController> controller;
};

namespace MainCheckSequenceExt {

using Behavior = std::function<QCoro::Task<bool>(StartupContext context)>;

// The step's operation; end has none (it answers true).
Behavior behavior(MainCheckSequence step);
// Replaces a step's operation for a test; an empty one puts the real one back.
void overrideForTesting(MainCheckSequence step, Behavior behavior);
// The step after step; end stays end.
MainCheckSequence next(MainCheckSequence step);

} // namespace MainCheckSequenceExt
