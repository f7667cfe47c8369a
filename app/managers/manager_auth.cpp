#include "app/managers/manager_auth.h"

#include "app/utils/logger.h"

#include <QCoreApplication>

namespace {
constexpr auto kTag = "AuthManager";
constexpr int kDesktopDeviceType = 3;
} // namespace

int AuthManager::deviceType()
{
    if (!s_deviceType)
        throw AuthManagerStateError("AuthManager.deviceType read before initialize");
    return *s_deviceType;
}

QString AuthManager::appVer()
{
    if (!s_appVer)
        throw AuthManagerStateError("AuthManager.appVer read before initialize");
    return *s_appVer;
}

void AuthManager::setUserNo(int value)
{
    const int old = s_userNo;
    s_userNo = value;
    Logger::debug(kTag, QStringLiteral("userNo value changed %1 -> %2").arg(old).arg(value));
}

QString AuthManager::buildNumberOf(const QString &productVersion)
{
    const qsizetype plus = productVersion.indexOf(QLatin1Char('+'));
    return plus < 0 ? QString() : productVersion.mid(plus + 1);
}

void AuthManager::initializeDevice()
{
    Logger::debug(kTag, QStringLiteral("windows"));
    s_deviceType = kDesktopDeviceType;
    s_appVer = buildNumberOf(QCoreApplication::applicationVersion());
    Logger::debug(kTag, QStringLiteral("appVer : ") + *s_appVer);
}

void AuthManager::resetForTesting()
{
    s_deviceType.reset();
    s_appVer.reset();
    s_userNo = 0;
    s_fcmToken.clear();
}
