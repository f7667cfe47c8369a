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
// earlier is an error.
class AuthManager
{
public:
    AuthManager() = delete;

    static int deviceType();
    static QString appVer();
    static int userNo() { return s_userNo; }
    static void setUserNo(int value);

    static bool isInitialized() { return s_deviceType.has_value(); }

    // Run once by the start-up checks before the first server request.
    static QCoro::Task<void> initialize();

    // The build number: the part after "+" of a product version, "" without one.
    static QString buildNumberOf(const QString &productVersion);

    // Forgets everything (tests only).
    static void resetForTesting();

private:
    static inline std::optional<int> s_deviceType;
    static inline std::optional<QString> s_appVer;
    static inline int s_userNo = 0;
};
