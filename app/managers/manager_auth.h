#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class MyDataManager;
class QWidget;

namespace vav_auth {
struct VAVUserData;
}

class AuthManagerStateError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// The signed-in listener and the device data that every server request carries. Static
// only. deviceType and appVer hold no value until initialize() has run; reading them
// earlier is an error. Once they are known, the requests' user agent is read from here
// (userAgent()).
class AuthManager
{
public:
    AuthManager() = delete;

    // Device data, set by initialize().
    static int deviceType();
    static QString appVer();
    // The first run of digits in the operating system's version text, "1" without one.
    static QString osVer() { return s_osVer; }
    static QString deviceName() { return s_deviceName; }

    static bool isInitialized() { return s_deviceType.has_value(); }

    // "Rozizi/<deviceType>/<appVer>/<userNo>", the user agent of the requests; an error
    // before the device data is known.
    static QString userAgent();

    // The device identifier sent to the member service as "FCMToken", set by initialize():
    // the first network adapter's hardware address ("02-00-00-00-00-00" when there is no
    // adapter), or empty when the adapter plug-in could not be asked.
    static QString fcmToken() { return s_fcmToken; }

    // The member fields, taken from the last member record applied. Every setter logs
    // "<field> value changed <old> -> <new>" at debug level; for the personal fields (the
    // ID, names, phone, e-mail, gender, region and birth date) old and new show only
    // "(set)" or "(empty)". userNo below 1 means no number yet; an empty userID means no
    // logged-in member.
    static int userNo() { return s_userNo; }
    static void setUserNo(int value);
    static QString userID() { return s_userID; }
    static void setUserID(const QString &value);
    static int userDeviceID() { return s_userDeviceID; }
    static void setUserDeviceID(int value);
    static int userGrade() { return s_userGrade; }
    static void setUserGrade(int value);
    static int permitStatus() { return s_permitStatus; }
    static void setPermitStatus(int value);
    static int favorite() { return s_favorite; }
    static void setFavorite(int value);
    static QString userName() { return s_userName; }
    static void setUserName(const QString &value);
    static QString dispName() { return s_dispName; }
    static void setDispName(const QString &value);
    static int certType() { return s_certType; }
    static void setCertType(int value);
    static QString phoneNo() { return s_phoneNo; }
    static void setPhoneNo(const QString &value);
    static QString eMail() { return s_eMail; }
    static void setEMail(const QString &value);
    static int regiZone() { return s_regiZone; }
    static void setRegiZone(int value);
    static int gender() { return s_gender; }
    static void setGender(int value);
    static int birthYear() { return s_birthYear; }
    static void setBirthYear(int value);
    static int birthMonth() { return s_birthMonth; }
    static void setBirthMonth(int value);
    static int birthDay() { return s_birthDay; }
    static void setBirthDay(int value);
    // "1" when the member service has renewed the device.
    static QString devChange() { return s_devChange; }
    static void setDevChange(const QString &value);

    // Run once by the start-up checks before the first server request: the device data,
    // the device identifier, then the member stored under "user".
    static QCoro::Task<void> initialize();

    // The device part of initialize(): the device type and the application version that
    // every request's user agent carries. Writes the debug lines of both and makes
    // userAgent() the requests' user agent.
    static void initializeDevice();

    // The build number: the part after "+" of a product version, "" without one.
    static QString buildNumberOf(const QString &productVersion);

    // Applies the member record stored under "user". A record that cannot be read is logged
    // and leaves the member fields as they are.
    static QCoro::Task<void> restoreUserInfo();
    // The start-up user check of the account package: applies the record it returns and
    // stores it when it was accepted; signs out a signed-in state whose record has no ID
    // (dropping myData's server lists). True when it returns; a failed check throws the
    // account package's error.
    static QCoro::Task<bool> checkUserInfo(MyDataManager &myData);
    // Applies a record to the member fields when its result is "SUC", "New", "Already" or
    // empty; answers whether it did.
    static bool setUserInfoFromVAVUserData(const vav_auth::VAVUserData &record);

    // Signs in with the record the login page closed with (its result is "SUC"): applies and
    // stores it, marks the state signed in and reloads myData for the member.
    static QCoro::Task<void> signIn(std::optional<vav_auth::VAVUserData> record, MyDataManager &myData);
    // Marks the state signed out and drops myData's server lists. The member fields and the
    // stored record stay until another record is applied.
    static QCoro::Task<void> signOut(MyDataManager &myData);

    // Pushes a page onto the caller's navigator and completes with the value its route is
    // popped with: a member record (vav_auth::VAVUserData) or nothing.
    using PagePusher = std::function<QCoro::Task<QVariant>(std::unique_ptr<QWidget> page)>;
    // Opens the member-data change page with pushPage and applies the record it closes with
    // (signing out of myData first when the listener left the service). Returns that
    // record's result text, or nothing when the listener went back.
    static QCoro::Task<std::optional<QString>> modify(PagePusher pushPage, MyDataManager &myData);
    // Where modify() gets its page: the account package's modification page, unless another
    // factory is set (nullptr restores it).
    using PageFactory = std::function<std::unique_ptr<QWidget>()>;
    static void setModifyPageFactory(PageFactory factory);

    // "signOut" in the preferences; a missing value, or no preferences before initialize(),
    // counts as signed out.
    static bool isSignOut();
    static bool isSignin() { return !isSignOut(); }

    // The region name of regiZone; an unknown code gives "서울".
    static QString regiName();
    // The text with its tail masked: at most five characters masked, at least three shown;
    // "*****" for three characters or fewer.
    static QString nonIdentify(const QString &text);

    // The login page's callback. The page never calls it, so it does nothing.
    static void updatePrefs() {}

    // Forgets everything (tests only).
    static void resetForTesting();

private:
    static void _getDeviceType();
    static void _getAppVer();
    static void _getOsVer();
    static void _getDeviceName();
    // The device identifier from the nicprobe plug-in's adapter list.
    static QCoro::Task<QString> _getMacAddress();

    // What the log says of a member record: its number and result text, and of each
    // personal field only whether it holds a value.
    static QString _describeRecord(const QJsonObject &record);

    static void _saveUserInfo(const vav_auth::VAVUserData &record);
    // The stored record as a JSON object; empty when nothing is stored. Throws when the
    // stored text is not a JSON object.
    static QJsonObject _loadUserInfo();

    static inline std::optional<int> s_deviceType;
    static inline std::optional<QString> s_appVer;
    static inline QString s_osVer;
    static inline QString s_deviceName;
    static inline QString s_fcmToken;
    static inline bool s_prefsLoaded = false; // the sign-in is read and stored from initialize() on
    static inline PageFactory s_modifyPageFactory;

    static inline int s_userNo = 0;
    static inline QString s_userID;
    static inline int s_userDeviceID = 0;
    static inline int s_userGrade = 0;
    static inline int s_permitStatus = 0;
    static inline int s_favorite = 0;
    static inline QString s_userName;
    static inline QString s_dispName;
    static inline int s_certType = 0;
    static inline QString s_phoneNo;
    static inline QString s_eMail;
    static inline int s_regiZone = 0;
    static inline int s_gender = 0;
    static inline int s_birthYear = 0;
    static inline int s_birthMonth = 0;
    static inline int s_birthDay = 0;
    static inline QString s_devChange;
};
