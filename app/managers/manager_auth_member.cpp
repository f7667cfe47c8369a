/*
 * Keeps the member fields and decides what may be written about them in the log. A record from the
 * account package enters through setUserInfoFromVAVUserData(), which checks its result text and
 * then runs the setters, each of which logs the change before storing it. Personal values are
 * reduced to "(set)" or "(empty)" on both paths, the setters' and _describeRecord()'s. The
 * remaining functions derive answers from the stored state, such as the region name, or mask a
 * text for display.
 */
#include "account/src/domain/entity/vav_user_data.h"
#include "app/managers/manager_auth.h"
#include "app/managers/setting_register.h"
#include "app/utils/logger.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <array>

namespace {

constexpr auto kTag = "AuthManager";

// Personal values never reach the log: it says only whether they hold one.
enum class Shown {
    value,
    presenceOnly
};

QString presence(bool set)
{
    return set ? QStringLiteral("(set)") : QStringLiteral("(empty)");
}

QString shown(int value, Shown how)
{
    // Zero is the fields' unset value, so a personal number of 0 is logged as "(empty)".
    return how == Shown::value ? QString::number(value) : presence(value != 0);
}

QString shown(const QString &value, Shown how)
{
    return how == Shown::value ? value : presence(!value.isEmpty());
}

// Shared by all the setters. It logs even when old and new are equal, and the default shows the
// value itself, so a setter for a personal field must pass Shown::presenceOnly.
template<typename T>
void change(const char *field, T &stored, const T &value, Shown how = Shown::value)
{
    Logger::debug(kTag, QLatin1String(field) + QStringLiteral(" value changed ") + shown(stored, how) + QStringLiteral(" -> ")
                            + shown(value, how));
    stored = value;
}

// The record's keys whose values are the member's personal data.
constexpr std::array<const char *, 11> kPersonalKeys{
    "userID",
    "userName",
    "dispName",
    "phoneNo",
    "eMail",
    "church",
    "gender",
    "resiZone",
    "birthYear",
    "birthMonth",
    "birthDay",
};

// Applies the same idea of empty as shown() to raw JSON: "", 0, false, an empty array or object,
// null and a missing key all count as no value.
bool holdsValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return !value.toString().isEmpty();
    case QJsonValue::Double: return value.toDouble() != 0;
    case QJsonValue::Bool: return value.toBool();
    case QJsonValue::Array: return !value.toArray().isEmpty();
    case QJsonValue::Object: return !value.toObject().isEmpty();
    case QJsonValue::Null:
    case QJsonValue::Undefined: return false;
    }
    return false;
}

// Region codes 1 to 18, in code order.
constexpr std::array<const char *, 18> kRegionNames{
    "서울",
    "인천",
    "대전",
    "광주",
    "부산",
    "대구",
    "울산",
    "세종",
    "경기",
    "강원",
    "충남",
    "충북",
    "전남",
    "전북",
    "경남",
    "경북",
    "제주도",
    "국외",
};

// An empty result counts as accepted too, so a record without a result text is applied like a
// successful one.
bool isAcceptedResult(const QString &result)
{
    return result == QLatin1String("SUC") || result == QLatin1String("New") || result == QLatin1String("Already")
           || result.isEmpty();
}

} // namespace

void AuthManager::setUserNo(int value)
{
    change("userNo", s_userNo, value);
}
void AuthManager::setUserID(const QString &value)
{
    change("userID", s_userID, value, Shown::presenceOnly);
}
void AuthManager::setUserDeviceID(int value)
{
    change("userDeviceID", s_userDeviceID, value);
}
void AuthManager::setUserGrade(int value)
{
    change("userGrade", s_userGrade, value);
}
void AuthManager::setPermitStatus(int value)
{
    change("permitStatus", s_permitStatus, value);
}
void AuthManager::setFavorite(int value)
{
    change("favorite", s_favorite, value);
}
void AuthManager::setUserName(const QString &value)
{
    change("userName", s_userName, value, Shown::presenceOnly);
}
void AuthManager::setDispName(const QString &value)
{
    change("dispName", s_dispName, value, Shown::presenceOnly);
}
void AuthManager::setCertType(int value)
{
    change("certType", s_certType, value);
}
void AuthManager::setPhoneNo(const QString &value)
{
    change("phoneNo", s_phoneNo, value, Shown::presenceOnly);
}
void AuthManager::setEMail(const QString &value)
{
    change("eMail", s_eMail, value, Shown::presenceOnly);
}
void AuthManager::setRegiZone(int value)
{
    // The log uses this class's spelling; the record's own key is "resiZone", which is the one
    // listed in kPersonalKeys.
    change("regiZone", s_regiZone, value, Shown::presenceOnly);
}
void AuthManager::setGender(int value)
{
    change("gender", s_gender, value, Shown::presenceOnly);
}
void AuthManager::setBirthYear(int value)
{
    change("birthYear", s_birthYear, value, Shown::presenceOnly);
}
void AuthManager::setBirthMonth(int value)
{
    change("birthMonth", s_birthMonth, value, Shown::presenceOnly);
}
void AuthManager::setBirthDay(int value)
{
    change("birthDay", s_birthDay, value, Shown::presenceOnly);
}
void AuthManager::setDevChange(const QString &value)
{
    change("devChange", s_devChange, value);
}

QString AuthManager::_describeRecord(const QJsonObject &record)
{
    // A missing or non-numeric userNo prints as 0, and a missing Result prints as nothing.
    QStringList parts{
        QStringLiteral("Result: ") + record.value(QLatin1String("Result")).toString(),
        QStringLiteral("userNo: ") + QString::number(record.value(QLatin1String("userNo")).toInteger()),
    };
    // A personal key added to the record has to be listed in kPersonalKeys to show up here;
    // unlisted keys are left out of the log altogether.
    for (const char *key : kPersonalKeys)
        parts.append(QLatin1String(key) + QStringLiteral(": ") + presence(holdsValue(record.value(QLatin1String(key)))));
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

bool AuthManager::setUserInfoFromVAVUserData(const vav_auth::VAVUserData &record)
{
    // Logged before the check, so a refused record leaves its trace as well.
    Logger::info(kTag, QStringLiteral("setUserInfoFromVAVUserData, userData: ") + _describeRecord(record.toJson()));
    // All or nothing: a refused record returns before the first setter, so the fields never mix
    // two members.
    if (!isAcceptedResult(record.Result)) {
        Logger::warning(kTag, QStringLiteral("not update userinfo: ") + record.Result);
        return false;
    }
    setUserNo(record.userNo);
    setUserID(record.userID);
    setUserDeviceID(record.userDeviceID);
    setUserGrade(record.userGrade);
    setPermitStatus(record.permitStatus);
    setFavorite(record.favorite);
    setUserName(record.userName);
    setDispName(record.dispName);
    setCertType(record.certType);
    // A record without a phone number clears the field, so the previous member's number does not
    // stay behind.
    setPhoneNo(record.phoneNo.value_or(QString()));
    setEMail(record.eMail);
    setRegiZone(record.resiZone);
    setGender(record.gender);
    setBirthYear(record.birthYear);
    setBirthMonth(record.birthMonth);
    setBirthDay(record.birthDay);
    // The number is stored as text: 1 becomes "1", the form signIn() compares with.
    setDevChange(QString::number(record.devChange));
    return true;
}

bool AuthManager::isSignOut()
{
    const Setting<bool> &signedOut = SettingRegister::signedOut;
    // Before initialize() the stored flag is not consulted, and the setting's default answers.
    return s_prefsLoaded ? signedOut.value() : signedOut.defaultValue();
}

QString AuthManager::regiName()
{
    // Codes start at 1 and the array at 0: code 18 reads index 17, while 0 or 19 falls back to
    // index 0.
    const bool known = s_regiZone >= 1 && s_regiZone <= int(kRegionNames.size());
    return QString::fromUtf8(kRegionNames[known ? s_regiZone - 1 : 0]);
}

QString AuthManager::nonIdentify(const QString &text)
{
    // Counted in code points, not UTF-16 units, so the cut cannot split a surrogate pair such as
    // an emoji.
    const QList<uint> characters = text.toUcs4();
    const qsizetype n = characters.size();
    // Ten characters give min(7, 5) = 5 masked and five shown. "abcde" gives min(2, 5) = 2, so
    // "abc**". Three characters give 0 and an empty text -3; both get the fixed five stars, which
    // do not reveal the length.
    const qsizetype masked = std::min<qsizetype>(n - 3, 5);
    if (masked <= 0)
        return QStringLiteral("*****");
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), n - masked)
           + QString(masked, QLatin1Char('*'));
}
