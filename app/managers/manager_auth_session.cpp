/*
 * Runs the member's session: start-up, the check with the member service, sign-in, sign-out and
 * the change of member data. Records arrive from the preferences, the service or a page, and pass
 * through setUserInfoFromVAVUserData(); except on restore, an accepted one is then written back
 * under "user". The signed-out flag is stored separately from the record, so signing out keeps
 * both the record and the fields. The preferences are used only once initialize() has set
 * s_prefsLoaded, which therefore has to run first.
 */
#include "account/src/domain/usecase/usecase.h"
#include "account/vav_auth.h"
#include "app/apis/api_user_agent.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/setting_register.h"
#include "app/services/member_doubts.h"
#include "app/utils/logger.h"
#include "nicprobe/lib/nicprobe.h"

#include <QJsonDocument>
#include <QSysInfo>
#include <QWidget>

#include <exception>

using vav_auth::VAVUserData;

namespace {

constexpr auto kTag = "AuthManager";
// What a machine without any network adapter is known by.
constexpr auto kNoAdapterIdentifier = "02-00-00-00-00-00";

// An AuthFailure carries its own text, which is preferred to what(); other exceptions fall back to
// what().
QString errorText(const std::exception &e)
{
    if (const auto *failure = dynamic_cast<const vav_auth::AuthFailure *>(&e))
        return failure->text();
    return QString::fromUtf8(e.what());
}

} // namespace

QCoro::Task<void> AuthManager::initialize()
{
    Logger::info(kTag, QStringLiteral("AuthManager initialize"));
    // A second call is only reported; the whole sequence below still runs again.
    if (s_prefsLoaded)
        Logger::error(kTag, QStringLiteral("the preferences store is already set: initialize called twice"));
    // Must precede restoreUserInfo(): without it _loadUserInfo() takes the store as empty and the
    // member is not restored.
    s_prefsLoaded = true;
    _getDeviceType();
    _getOsVer();
    _getDeviceName();
    _getAppVer();
    // Set after the type and version are known and before the first await, since other work can
    // run while this coroutine is suspended.
    apiuseragent::setSource(&AuthManager::userAgent);
    s_fcmToken = co_await _getMacAddress();
    co_await restoreUserInfo();
}

void AuthManager::_getOsVer()
{
    s_osVer = vav_auth::VAVAuthUsecase::osVerOf(QSysInfo::kernelVersion());
}

void AuthManager::_getDeviceName()
{
    s_deviceName = QStringLiteral("desktop-windows");
    Logger::debug(kTag, QStringLiteral("deviceName : ") + s_deviceName);
}

QCoro::Task<QString> AuthManager::_getMacAddress()
{
    // A missing or refusing plug-in must not stop start-up (the stored member, the alarm and
    // the station are restored after this): the identifier stays empty instead.
    try {
        const QList<IpAdapterInfo> adapters = co_await Nicprobe::getIpAdapterInfo();
        if (adapters.isEmpty())
            co_return QString::fromLatin1(kNoAdapterIdentifier);
        // The first adapter listed decides. "00:1a:2b:3c:4d:5e" becomes "00-1A-2B-3C-4D-5E", the
        // same shape as kNoAdapterIdentifier.
        co_return adapters.first().macAddress().replace(QLatin1Char(':'), QLatin1Char('-')).toUpper();
    } catch (const std::exception &e) {
        Logger::warning(kTag, QStringLiteral("device identifier unavailable, left empty: ") + QString::fromUtf8(e.what()));
    }
    co_return QString();
}

QJsonObject AuthManager::_loadUserInfo()
{
    Logger::debug(kTag, QStringLiteral("_loadUserInfo() call"));
    const QString text = s_prefsLoaded ? SettingRegister::user.value() : QString();
    // Nothing stored is a normal first start, not an error, so it gives an empty object instead of
    // throwing.
    if (text.isEmpty())
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Logged ahead of the checks so that an unreadable record is noted too, but only by its
    // length, as its text may hold personal data.
    Logger::info(kTag, QStringLiteral("_loadUserInfo, userInfoString: ")
                           + (document.isObject() ? _describeRecord(document.object())
                                                  : QStringLiteral("(%1 characters, not a JSON object)").arg(text.size())));
    // Broken syntax fails here; a text such as "[1]" parses well and fails at the next check
    // because it is an array.
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error("the stored member record is not JSON: " + error.errorString().toStdString());
    if (!document.isObject())
        throw std::runtime_error("the stored member record is not a JSON object");
    return document.object();
}

// Before initialize() this writes nothing. Callers pass only records that
// setUserInfoFromVAVUserData() accepted.
void AuthManager::_saveUserInfo(const VAVUserData &record)
{
    Logger::debug(kTag, QStringLiteral("_saveUserInfo() call"));
    // One atomic replacement: the stored record is never missing in between.
    if (s_prefsLoaded)
        SettingRegister::user.set(QString::fromUtf8(record.toJsonText()));
}

QCoro::Task<void> AuthManager::restoreUserInfo()
{
    // A stored record that cannot be read leaves the member fields as they are and the
    // start-up goes on.
    try {
        const QJsonObject stored = _loadUserInfo();
        // A stored "{}" ends here as well, just like no record.
        if (stored.isEmpty()) {
            Logger::debug(kTag, QStringLiteral("restoreUserInfo / userInfoMap: {}"));
            co_return;
        }
        const VAVUserData record = VAVUserData::fromJson(stored);
        Logger::debug(kTag, QStringLiteral("restoreUserInfo / parsing finish, data : ") + _describeRecord(record.toJson()));
        // The result check applies here too: a stored record with a refused result leaves the
        // fields untouched.
        setUserInfoFromVAVUserData(record);
    } catch (const std::exception &e) {
        Logger::error(kTag, QStringLiteral("restoreUserInfo Error: ") + errorText(e));
    }
}

QCoro::Task<bool> AuthManager::checkUserInfo(MyDataManager &myData)
{
    bool appVerIsNumber = false;
    // The application version here is the build number: "27" is sent as 27, while an empty or
    // non-numeric text is sent as 0. appVer() throws if the device data has not been set.
    const int appVerNumber = appVer().toInt(&appVerIsNumber);
    const vav_auth::EntityInfoCheckEssential essential{
        .reqAppType = 1,
        .appVer = appVerIsNumber ? appVerNumber : 0,
        .FCMToken = s_fcmToken,
        .devID = s_userDeviceID,
        .isReview = AppManager::isReviewVersion,
        .userNoPC = s_userNo,
    };
    // A failure is thrown from this await, before any field, stored record or sign-in flag has
    // changed.
    const VAVUserData record = co_await vav_auth::VAVAuthManager().userInfoCheck(essential);
    Logger::debug(kTag, _describeRecord(record.toJson()), QStringLiteral("\033[44m\033[37m"));
    // A record the member service did not accept (say "ERR") must not replace the stored
    // one: the member's number would be lost at the next start.
    if (setUserInfoFromVAVUserData(record))
        _saveUserInfo(record);
    // Tests the received record, not the stored userID, and does so even when the record was
    // refused. A device that is already signed out skips this.
    if (record.userID.isEmpty() && isSignin())
        co_await signOut(myData);
    co_return true;
}

QCoro::Task<void> AuthManager::signIn(std::optional<VAVUserData> record, MyDataManager &myData)
{
    Logger::info(kTag, QStringLiteral("signIn"));
    if (record && setUserInfoFromVAVUserData(*record))
        _saveUserInfo(*record);
    if (s_prefsLoaded)
        SettingRegister::signedOut.set(false);
    // The fields and the flag are already the new member's at this point, so whatever myData reads
    // from here while loading belongs to them. The reset comes first to drop the earlier lists.
    co_await myData.reset();
    co_await myData.initialize();
    if (s_devChange == QLatin1String("1"))
        Logger::debug(kTag, QStringLiteral("When Login, Token refreshed. So topic list will be updated : ") + QString::number(s_userNo));
}

QCoro::Task<void> AuthManager::signOut(MyDataManager &myData)
{
    Logger::info(kTag, QStringLiteral("signOut"));
    // Only a warning: the clean-up below runs in either case.
    if (isSignOut())
        Logger::warning(kTag, QStringLiteral("로그인되지 않은 상태에서 로그아웃이 호출되었습니다."));
    // What this member's writes left in doubt is theirs: the next member starts without it.
    MemberDoubts::forgetMember(userNo());
    if (s_prefsLoaded)
        SettingRegister::signedOut.set(true);
    co_await myData.reset();
    Logger::debug(kTag, QStringLiteral("로그아웃이 콜됐습니다."));
}

void AuthManager::setModifyPageFactory(PageFactory factory)
{
    s_modifyPageFactory = std::move(factory);
}

QCoro::Task<std::optional<QString>> AuthManager::modify(PagePusher pushPage, MyDataManager &myData)
{
    // Without a factory, or after one was set to nullptr, the account package supplies the page.
    std::unique_ptr<QWidget> page = s_modifyPageFactory ? s_modifyPageFactory() : vav_auth::VAVAuthManager().modifyPage();
    // Ownership of the page goes to the pusher; the page must not be used here afterwards.
    const QVariant closedWith = co_await pushPage(std::move(page));
    // Going back leaves a value of another type or none, so the type itself tells the two endings
    // apart.
    if (closedWith.metaType() != QMetaType::fromType<VAVUserData>())
        co_return std::nullopt;
    const VAVUserData record = closedWith.value<VAVUserData>();
    // "New": the listener has left the service and the page hands back the device's fresh
    // non-member record.
    if (record.Result == QLatin1String("New"))
        co_await signOut(myData);
    // Has to follow the sign-out, which forgets doubts by the current userNo(); applying the
    // record first would replace that number. "New" is an accepted result, so the non-member
    // record is stored as well.
    if (setUserInfoFromVAVUserData(record))
        _saveUserInfo(record);
    // Returned even when the record was refused, so the caller can tell from the text what
    // happened.
    co_return record.Result;
}
