#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

class AuthManagerStateError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// The signed-in listener and the device data that every server request carries. Static
// only. deviceType and appVer hold no value until initialize() has run; reading them
// earlier is an error. The values the endpoint base reads are defined with the foundation
// (manager_auth.cpp); the operations that need the core services are defined with them
// (manager_auth_session.cpp).
class AuthManager
{
public:
    AuthManager() = delete;

    static int deviceType();
    static QString appVer();
    static int userNo() { return s_userNo; }
    static void setUserNo(int value);

    static bool isInitialized() { return s_deviceType.has_value(); }

    // The device identifier sent to the member service as "FCMToken", set by initialize():
    // the first network adapter's hardware address ("02-00-00-00-00-00" when there is no
    // adapter), or empty when the adapter plug-in could not be asked.
    static QString fcmToken() { return s_fcmToken; }

    // Run once by the start-up checks before the first server request. It lives with the
    // core services (it needs the preferences, the device plug-in and the account package).
    static QCoro::Task<void> initialize();

    // The device part of initialize(): the device type and the application version that
    // every request's user agent carries. Writes the debug lines of both.
    static void initializeDevice();

    // The build number: the part after "+" of a product version, "" without one.
    static QString buildNumberOf(const QString &productVersion);

    // Forgets everything (tests only).
    static void resetForTesting();

private:
    // The device identifier from the nicprobe plug-in's adapter list.
    static QCoro::Task<QString> _getMacAddress();

    static inline std::optional<int> s_deviceType;
    static inline std::optional<QString> s_appVer;
    static inline int s_userNo = 0;
    static inline QString s_fcmToken;
};
