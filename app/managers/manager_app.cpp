/*
 * Keeps application-wide state in statics and supplies the time in Korea. Korea times are all
 * derived from currentDate, which applies one fixed offset to the platform clock, so the machine's
 * own zone does not affect them. A keyboard height reaches the preferences only after initialize
 * has run. waitExternalWork and onResumed share one completer: the first hands out its future, the
 * second completes it when the application comes back.
 */
#include "app/managers/manager_app.h"

#include "app/managers/setting_register.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"

#include <cmath>

namespace {

constexpr auto kTag = "AppManager";

// A real number as the logs write it: always with a fraction ("250.0", "300.5").
QString realText(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // Infinity, NaN and numbers with an exponent are left as they are, since ".0" after them would
    // not read as a number.
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

QString toString(AppRunningState state)
{
    switch (state) {
    case AppRunningState::init: return QStringLiteral("AppRunningState.init");
    case AppRunningState::normal: return QStringLiteral("AppRunningState.normal");
    case AppRunningState::background: return QStringLiteral("AppRunningState.background");
    case AppRunningState::safe: return QStringLiteral("AppRunningState.safe");
    }
    return {};
}

QDateTime AppManager::currentDate()
{
    return QDateTime::fromMSecsSinceEpoch(platform::clock().nowMsecsSinceEpoch(), Qt::OffsetFromUTC, kKoreaUtcOffsetSeconds);
}

std::chrono::milliseconds AppManager::currentTime()
{
    // Counted from Korea midnight: 09:05:07 gives 32,707,000 ms.
    return std::chrono::milliseconds(currentDate().time().msecsSinceStartOfDay());
}

QDateTime AppManager::currentDateWithoutCurrentTime()
{
    return QDateTime(currentDate().date(), QTime(0, 0), Qt::OffsetFromUTC, kKoreaUtcOffsetSeconds);
}

int AppManager::timezoneMinutes()
{
    // Minutes east of UTC, negative to the west: 540 on a machine set to Korea time.
    return platform::clock().nowLocal().offsetFromUtc() / 60;
}

void AppManager::updateLastTimeFetchAllProgram()
{
    lastTimeFetchAllProgram = currentDate();
}

void AppManager::setAppRunningState(AppRunningState state)
{
    Logger::debug(kTag, QStringLiteral("AppRunningState changed ") + toString(s_appRunningState) + QStringLiteral(" -> ")
                            + toString(state));
    s_appRunningState = state;
}

AppRunningState AppManager::savedAppRunningState()
{
    // The first read fixes the state of that moment. If it is read in normal and the application
    // then goes to background, the answer stays normal until setSavedAppRunningState changes it.
    if (!s_savedAppRunningState)
        s_savedAppRunningState = s_appRunningState;
    return *s_savedAppRunningState;
}

void AppManager::setSavedAppRunningState(AppRunningState state)
{
    s_savedAppRunningState = state;
}

void AppManager::setKeyboardHeight(double height)
{
    // NaN needs its own test because every comparison with it is false, so the second condition
    // would let it through.
    if (std::isnan(height) || height <= kDefaultKeyboardHeight)
        return;
    // Before initialize the height is kept in memory only.
    if (s_prefsLoaded)
        SettingRegister::keyboardHeight.set(height);
    Logger::info(kTag, QStringLiteral("keyboardHeight Update ") + realText(s_keyboardHeight) + QStringLiteral(" => ")
                           + realText(height));
    s_keyboardHeight = height;
}

QCoro::Task<void> AppManager::initialize()
{
    s_prefsLoaded = true;
    co_return;
}

QCoro::Task<void> AppManager::waitExternalWork()
{
    // Only one wait is kept, so a new one ends the one before; otherwise the earlier waiter would
    // lose its completer and never resume.
    if (s_externalWorkCompleter) {
        // Taken out first: the waiter it resumes may start a new wait at once.
        toolkit::Completer<void> previous = *s_externalWorkCompleter;
        s_externalWorkCompleter.reset();
        previous.complete();
    }
    toolkit::Completer<void> completer;
    s_externalWorkCompleter = completer;
    return completer.future();
}

void AppManager::onResumed()
{
    Logger::debug(kTag, QStringLiteral("AppLifecycle resumed, (AppManager)external work complete : ")
                            + (s_externalWorkCompleter ? QStringLiteral("Completer<void>") : QStringLiteral("null")));
    // An ordinary resume, with nobody waiting, ends here.
    if (!s_externalWorkCompleter)
        return;
    // Cleared first, so that a waiter that starts a new wait when it resumes keeps it.
    toolkit::Completer<void> completer = *s_externalWorkCompleter;
    s_externalWorkCompleter.reset();
    completer.complete();
}

void AppManager::resetForTesting()
{
    lastTimeFetchAllProgram.reset();
    s_appRunningState = AppRunningState::init;
    s_savedAppRunningState.reset();
    s_keyboardHeight = kDefaultKeyboardHeight;
    // Until initialize runs again, a new keyboard height is not written to the preferences.
    s_prefsLoaded = false;
    s_externalWorkCompleter.reset();
    isFirstStart = false;
    isSafeMode = false;
    isSimpleMode = false;
    isNoAdMode = false;
    isReviewVersion = false;
    webOnlyChat = webOnlyProgNow = webOnlyOnAirSong = webOnlyVisibleRadio = webOnlyPoll = webOnlyNew = false;
}
