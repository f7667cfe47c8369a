/*
 * Holds the part of AuthManager that needs neither the member record nor the account package: the
 * device type, the application version and the user agent built from them. Both values are empty
 * optionals until initializeDevice() or initialize() fills them, and the getters throw before
 * that.
 */
#include "app/managers/manager_auth.h"

#include "app/apis/api_user_agent.h"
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

QString AuthManager::userAgent()
{
    // The member number is read at each call, so the text follows a sign-in without a new
    // setSource().
    return QStringLiteral("Rozizi/") + QString::number(deviceType()) + QLatin1Char('/') + appVer() + QLatin1Char('/')
           + QString::number(userNo());
}

QString AuthManager::buildNumberOf(const QString &productVersion)
{
    // Splits at the first plus: "1.4.0+27" gives "27", and "1.4.0+" gives an empty text.
    const qsizetype plus = productVersion.indexOf(QLatin1Char('+'));
    return plus < 0 ? QString() : productVersion.mid(plus + 1);
}

void AuthManager::_getDeviceType()
{
    Logger::debug(kTag, QStringLiteral("windows"));
    s_deviceType = kDesktopDeviceType;
}

void AuthManager::_getAppVer()
{
    s_appVer = buildNumberOf(QCoreApplication::applicationVersion());
    Logger::debug(kTag, QStringLiteral("appVer : ") + *s_appVer);
}

void AuthManager::initializeDevice()
{
    _getDeviceType();
    _getAppVer();
    // Installed last, because userAgent() throws until both values above are set.
    apiuseragent::setSource(&AuthManager::userAgent);
}

void AuthManager::resetForTesting()
{
    // Detached before the values are cleared, so no request can ask userAgent() for a missing one.
    apiuseragent::setSource(nullptr);
    s_deviceType.reset();
    s_appVer.reset();
    s_osVer.clear();
    s_deviceName.clear();
    s_fcmToken.clear();
    s_prefsLoaded = false;
    s_modifyPageFactory = nullptr;
    s_userNo = 0;
    s_userID.clear();
    s_userDeviceID = 0;
    s_userGrade = 0;
    s_permitStatus = 0;
    s_favorite = 0;
    s_userName.clear();
    s_dispName.clear();
    s_certType = 0;
    s_phoneNo.clear();
    s_eMail.clear();
    s_regiZone = 0;
    s_gender = 0;
    s_birthYear = 0;
    s_birthMonth = 0;
    s_birthDay = 0;
    s_devChange.clear();
}
