/*
 * Ties each start-up step to a coroutine that calls the splash controller, and gives the order of
 * the steps. Starting at appInitialize and following next() until end visits them in the enum's
 * order, with behavior() supplying the operation for each. checkAppInfo and checkUserInfo hand on
 * the controller's answer; the other built-in operations answer true.
 */
#include "app/routes/main_check_sequence.h"

#include "app/controllers/controller_route_splash.h"
#include "app/routes/route_pages.h"
#include "app/widgets/dialogs/dialog_connectivity.h"

#include <array>

namespace {

QCoro::Task<bool> answerTrue(StartupContext)
{
    co_return true;
}

// The network dialog with its retry button while the page is mounted; without the page the
// probe simply runs again.
QCoro::Task<bool> askRetry(QPointer<QWidget> page)
{
    // page is a QPointer held by the coroutine itself, so it reads null if the widget was
    // destroyed before the question is asked.
    if (!page || !routepages::isMounted(page))
        co_return true;
    auto asked = showConnectivityDialog(page, true);
    co_return co_await std::move(asked);
}

// context is taken by value, so the coroutine keeps its share of the controller across the
// co_await even if the page goes meanwhile.
QCoro::Task<bool> appInitialize(StartupContext context)
{
    const QPointer<QWidget> page = context.page;
    // Captures the page alone. Capturing context would put a shared_ptr to the controller into a
    // function handed to that same controller.
    std::function<QCoro::Task<bool>()> ask = [page] { return askRetry(page); };
    auto initialized = context.controller->initialize(std::move(ask));
    co_await std::move(initialized);
    co_return true;
}

QCoro::Task<bool> checkAppInfo(StartupContext context)
{
    auto checked = context.controller->checkAppInfo();
    co_return co_await std::move(checked);
}

QCoro::Task<bool> checkUserInfo(StartupContext context)
{
    auto checked = context.controller->checkUserInfo();
    co_return co_await std::move(checked);
}

QCoro::Task<bool> fetchProgramNowInfo(StartupContext context)
{
    auto fetched = context.controller->fetchProgramNowInfo();
    co_await std::move(fetched);
    co_return true;
}

QCoro::Task<bool> fetchAdverIntroAudio(StartupContext context)
{
    auto fetched = context.controller->fetchMainAudio();
    co_await std::move(fetched);
    co_return true;
}

QCoro::Task<bool> fetchAdverTermSubBannere(StartupContext context)
{
    // Nothing is awaited: the step answers as soon as downloadTermBanner returns.
    context.controller->downloadTermBanner();
    co_return true;
}

QCoro::Task<bool> fetchPodcast(StartupContext context)
{
    auto fetched = context.controller->fetchPodcast();
    co_await std::move(fetched);
    co_return true;
}

QCoro::Task<bool> alarmReProgram(StartupContext context)
{
    auto reprogrammed = context.controller->reprogramAlarms();
    co_await std::move(reprogrammed);
    co_return true;
}

} // namespace

QString toString(MainCheckSequence step)
{
    // Indexed by the enum's value, so the names must stand in the enum's order: fetchPodcast is 6
    // and reads names[6]. A new step needs its name at the same place here.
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

// One slot for each step and one for end, 11 in all, which holds only while end is the last
// enumerator. An empty slot means the step is not replaced. The array is static, so a replacement
// stays for the rest of the process unless it is set again.
std::array<Behavior, static_cast<std::size_t>(MainCheckSequence::end) + 1> &overrides()
{
    static std::array<Behavior, static_cast<std::size_t>(MainCheckSequence::end) + 1> replaced;
    return replaced;
}

} // namespace

void overrideForTesting(MainCheckSequence step, Behavior behavior)
{
    overrides().at(static_cast<std::size_t>(step)) = std::move(behavior);
}

Behavior behavior(MainCheckSequence step)
{
    // An empty std::function tests false and falls through to the real operation. The return
    // copies the slot, so a later override does not change a Behavior already handed out.
    if (const Behavior &replaced = overrides().at(static_cast<std::size_t>(step)))
        return replaced;
    switch (step) {
    case MainCheckSequence::appInitialize:
        return appInitialize;
    case MainCheckSequence::checkAppInfo:
        return checkAppInfo;
    case MainCheckSequence::checkUserInfo:
        return checkUserInfo;
    case MainCheckSequence::fetchProgramNowInfo:
        return fetchProgramNowInfo;
    case MainCheckSequence::fetchAdverIntroAudio:
        return fetchAdverIntroAudio;
    case MainCheckSequence::fetchAdverTermSubBannere:
        return fetchAdverTermSubBannere;
    case MainCheckSequence::fetchPodcast:
        return fetchPodcast;
    case MainCheckSequence::alarmReProgram:
        return alarmReProgram;
    // The two permission steps have no work of their own here and pass with true, like end.
    case MainCheckSequence::checkIgnoreBatteryOptimizations:
    case MainCheckSequence::checkNotificationPermission:
    case MainCheckSequence::end:
        break;
    }
    return answerTrue;
}

MainCheckSequence next(MainCheckSequence step)
{
    // Relies on the enumerators being consecutive: fetchPodcast, 6, gives 7,
    // checkIgnoreBatteryOptimizations. Without the stop at end the result would be 11, past the
    // override slots, and at() in behavior() would throw.
    return step == MainCheckSequence::end ? step : static_cast<MainCheckSequence>(static_cast<int>(step) + 1);
}

} // namespace MainCheckSequenceExt
