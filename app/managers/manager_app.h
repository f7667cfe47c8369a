#pragma once

#include "toolkit/completer.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

enum class AppRunningState {
    init,
    normal,
    background,
    safe
};

// "AppRunningState." followed by the value's name.
QString toString(AppRunningState state);

// The application's state: the Korea clock, the running state, the keyboard height, the
// platform flags, the process-wide flags set during start-up and the wait for work outside
// the application (a web page opened from it). Static only; everything runs on the UI
// event loop.
class AppManager
{
public:
    AppManager() = delete;

    // Korea is UTC+9 all year.
    static constexpr int kKoreaUtcOffsetSeconds = 9 * 3600;

    // Now on the Korea clock, from the platform clock, whatever the machine's time zone:
    // the fields (date, hour, minute, ...) read Korea's wall clock. The value keeps the
    // real instant, so differences between two such values and comparisons with other
    // date-times are right, also across the machine's daylight-saving changes.
    static QDateTime currentDate();
    // The time of day of currentDate, as a duration since Korea's midnight.
    static std::chrono::milliseconds currentTime();
    // Korea's midnight (00:00:00.000) of currentDate's day.
    static QDateTime currentDateWithoutCurrentTime();
    // The machine's current UTC offset in whole minutes.
    static int timezoneMinutes();

    // When the three channels' schedules were last fetched in full (Korea time).
    static inline std::optional<QDateTime> lastTimeFetchAllProgram;
    static void updateLastTimeFetchAllProgram();

    static AppRunningState appRunningState() { return s_appRunningState; }
    // Logs the change, then stores it.
    static void setAppRunningState(AppRunningState state);
    // The state to return to after the background; until set it takes the running state at
    // its first read.
    static AppRunningState savedAppRunningState();
    static void setSavedAppRunningState(AppRunningState state);

    static constexpr double kDefaultKeyboardHeight = 250.0;
    static double keyboardHeight() { return s_keyboardHeight; }
    // Keeps only heights above the default: stores them under "keyboardHeight" (when the
    // preferences are loaded) and logs the change. Nothing reads the stored value back.
    static void setKeyboardHeight(double height);

    // Loads the preferences: the keyboard height is stored from then on.
    static QCoro::Task<void> initialize();

    // Waits until the application is resumed next (see onResumed). A second wait before
    // that resume releases the first one at once, so no waiter is left hanging.
    static QCoro::Task<void> waitExternalWork();
    static bool hasPendingExternalWork() { return s_externalWorkCompleter.has_value(); }
    // The resume handler: logs, completes the pending external-work wait, if any, and
    // clears it.
    static void onResumed();

    // The application behaves as its Windows desktop edition.
    static constexpr bool isDesktop = true;
    static constexpr bool isWindows = true;
    static constexpr bool isMobile = false;
    static constexpr bool isAndroid = false;
    static constexpr bool isIOS = false;

    // Process-wide flags, set during start-up and read by the services and screens.
    // isFirstStart is set by the entry routine and cleared when "/main" is first built.
    static inline bool isFirstStart = false;
    static inline bool isSafeMode = false;
    static inline bool isSimpleMode = false;
    static inline bool isNoAdMode = false;
    static inline bool isReviewVersion = false;
    // True: the stream is polled over HTTP; false: it uses the socket protocol.
    static inline bool webOnlyChat = false;
    static inline bool webOnlyProgNow = false;
    static inline bool webOnlyOnAirSong = false;
    static inline bool webOnlyVisibleRadio = false;
    static inline bool webOnlyPoll = false;
    static inline bool webOnlyNew = false;

    // Back to the state of a fresh start (tests only).
    static void resetForTesting();

private:
    static inline AppRunningState s_appRunningState = AppRunningState::init;
    static inline std::optional<AppRunningState> s_savedAppRunningState;
    static inline double s_keyboardHeight = kDefaultKeyboardHeight;
    static inline bool s_prefsLoaded = false;
    static inline std::optional<toolkit::Completer<void>> s_externalWorkCompleter;
};
