/*
 * Names and orders the start-up steps, and holds the process-wide table of their test
 * replacements.
 */
#include "app/controllers/main_check_sequence.h"

#include <array>

QString toString(MainCheckSequence step)
{
    // Indexed by the enum's value, so both orders must match: checkUserInfo is 2 and takes the
    // third name.
    static const char *const names[] = {
        "appInitialize",
        "checkAppInfo",
        "checkUserInfo",
        "fetchProgramNowInfo",
        "fetchAdverIntroAudio",
        "fetchAdverTermSubBannere",
        "fetchPodcast",
        "checkIgnoreBatteryOptimizations",
        "checkNotificationPermission",
        "alarmReProgram",
        "end",
    };
    return QStringLiteral("MainCheckSequence.") + QString::fromLatin1(names[static_cast<int>(step)]);
}

namespace MainCheckSequenceExt {

namespace {

std::array<Behavior, static_cast<std::size_t>(MainCheckSequence::end) + 1> &overrides()
{
    // Built on first use, with one slot per step: end is 10, hence the + 1 for 11 slots.
    static std::array<Behavior, static_cast<std::size_t>(MainCheckSequence::end) + 1> replaced;
    return replaced;
}

} // namespace

void overrideForTesting(MainCheckSequence step, Behavior behavior)
{
    overrides().at(static_cast<std::size_t>(step)) = std::move(behavior);
}

Behavior overridden(MainCheckSequence step)
{
    return overrides().at(static_cast<std::size_t>(step));
}

MainCheckSequence next(MainCheckSequence step)
{
    // The steps are consecutive integers, so checkAppInfo (1) leads to checkUserInfo (2).
    return step == MainCheckSequence::end ? step : static_cast<MainCheckSequence>(static_cast<int>(step) + 1);
}

} // namespace MainCheckSequenceExt
