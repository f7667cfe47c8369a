/*
 * Keeps the account state of the process and runs the member-service operations on it through one
 * repository. userInfoCheck fills m_loginQuery with app and device data, and the member and device
 * numbers from replies are written back there for later requests. A phone verification enters
 * through parseKmcResponse and waits in m_entityKmc until a change of data, an identity update or
 * an ID match uses it. Password recovery first fills m_resetQuery, by e-mail or by ID match, and
 * resetPwd then needs it. State can change while a request is awaited, so several methods work on
 * copies.
 */
#include "account/src/domain/usecase/usecase.h"

#include "account/src/core/api_base.h"
#include "account/src/core/api_exception.h"
#include "account/src/core/dev_log.h"
#include "account/src/core/json_read.h"
#include "account/src/data/model/model_kmc_result.h"
#include "account/src/data/repository/repository_impl.h"
#include "platform/app_config.h"
#include "platform/platform_services.h"
#include "platform/scheduler.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSysInfo>

#include <exception>

namespace vav_auth {

namespace {

constexpr auto kTag = "VAVAuthUsecase";
// The tries follow one another without a pause.
constexpr int kDomesticAttempts = 3;
// How long the account state waits before it reads a write's effect a second time.
constexpr qint64 kSecondLookMs = 2000;

// The reply's "Result" as a value of E; missingName stands in for a missing result. A result
// that names no value fails.
template<typename E>
E resultOf(const QJsonObject &reply, std::optional<QString> missingName = std::nullopt)
{
    // Only a missing result is replaced by missingName; a number or an object under "Result" still
    // fails. An empty reply to emailDupCheck, for example, is read as "ERR".
    const QJsonValue value = reply.value(QStringLiteral("Result"));
    QString name;
    if (json::isMissing(value) && missingName)
        name = *missingName;
    else if (value.isString())
        name = value.toString();
    else
        throw GeneralException(QStringLiteral("unexpected result"));
    const std::optional<E> result = enumByName<E>(name);
    if (!result)
        throw GeneralException(QStringLiteral("unexpected result \"") + name + QLatin1Char('"'));
    return *result;
}

// A missing or non-text "Result" reads as empty text and so counts as no success, as does an empty
// object.
bool isSuccess(const QJsonObject &object)
{
    return object.value(QStringLiteral("Result")).toString() == QLatin1String("SUC");
}

// A member number from a reply, written as a number or as text.
QString numberText(const QJsonValue &value)
{
    // Both 42 and "42" become "42", the form that storeIdentity compares with QString::number.
    // Other text is passed on as it is, and other kinds become empty text.
    if (const auto number = json::intOrNumericText(value))
        return QString::number(*number);
    return value.toString();
}

// IDs match without regard to case, so "Kim01" equals "kim01". A reply without a text ID matches
// nothing, not even an empty id.
bool sameID(const QJsonValue &replyID, const QString &id)
{
    return replyID.isString() && replyID.toString().compare(id, Qt::CaseInsensitive) == 0;
}

} // namespace

// The one slot behind instance() and resetForTesting(). Being a local static, it is set up on
// first use, independent of the order in which other globals are initialised.
std::unique_ptr<VAVAuthUsecase> &VAVAuthUsecase::_instance()
{
    static std::unique_ptr<VAVAuthUsecase> instance;
    return instance;
}

// Builds the object on the first call, and again on the first call after resetForTesting. The
// constructor reads the platform configuration at that moment.
VAVAuthUsecase &VAVAuthUsecase::instance()
{
    auto &slot = _instance();
    if (!slot)
        slot.reset(new VAVAuthUsecase());
    return *slot;
}

// Destroys the state together with its repository. References taken earlier from instance() dangle
// afterwards, and no operation may still be running, because its coroutine goes on using the
// members.
void VAVAuthUsecase::resetForTesting()
{
    _instance().reset();
}

VAVAuthUsecase::VAVAuthUsecase()
    : m_repository(std::make_unique<VAVAuthRepositoryImpl>(platform::config()))
{
}

// Takes the first run of digits, the major number: "10.0.19045" gives "10". Text without a digit
// gives "1", so the result is never empty.
QString VAVAuthUsecase::osVerOf(const QString &versionText)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    const QRegularExpressionMatch match = digits.match(versionText);
    return match.hasMatch() ? match.captured(0) : QStringLiteral("1");
}

// Has to run before userInfoCheck builds its query, which copies these values. login and
// userInfoCheckAfterLeave send the same values later without refreshing them.
void VAVAuthUsecase::updateDeviceInfo()
{
    m_loginQuery.osVer = osVerOf(QSysInfo::kernelVersion());
    m_loginQuery.deviceName = QStringLiteral("desktop-windows");
    m_loginQuery.deviceType = 3;
}

// Writes only the values that are set and leaves the others alone. A set 0 or empty text is still
// written, which is how a number gets cleared.
void VAVAuthUsecase::updateUserInfo(const UserInfoUpdate &update)
{
    if (update.appVer)
        m_loginQuery.appVer = *update.appVer;
    if (update.devID)
        m_loginQuery.devID = *update.devID;
    if (update.fcmToken)
        m_loginQuery.FCMToken = *update.fcmToken;
    if (update.reqAppType)
        m_loginQuery.reqAppType = *update.reqAppType;
    if (update.userNo)
        m_loginQuery.userNo = *update.userNo;
}

// A record of a signed-out device carries userNo 0, and that replaces the earlier member number
// too.
void VAVAuthUsecase::takeNumbersOf(const VAVUserData &user)
{
    updateUserInfo({.devID = user.userDeviceID, .userNo = user.userNo});
}

// Updates the state before the request and takes over the record after it. If the request fails,
// the new app and device data stay, while the numbers and m_currentUser keep their earlier values.
QCoro::Task<VAVUserData> VAVAuthUsecase::userInfoCheck(EntityInfoCheckEssential essential)
{
    // The devID and userNoPC given by the application go only into the query; the state takes both
    // numbers from the reply.
    updateUserInfo({.appVer = essential.appVer, .fcmToken = essential.FCMToken, .reqAppType = essential.reqAppType});
    m_isReview = essential.isReview;
    updateDeviceInfo();
    const EntityInfoCheckQueryFull query = EntityInfoCheckQueryFull::fromEssential(
        essential, m_loginQuery.reqAppType, m_loginQuery.osVer, m_loginQuery.deviceName, m_loginQuery.deviceType);
    // The token is the machine's hardware address: the log says only whether it is there.
    EntityInfoCheckQueryFull shown = query;
    shown.FCMToken = query.FCMToken.isEmpty() ? QStringLiteral("(empty)") : QStringLiteral("(set)");
    DevLog::log(kTag, QStringLiteral("userInfoCheck query : ") + QString::fromUtf8(shown.toJson()));

    auto checking = m_repository->userInfoCheck(query);
    const VAVUserData user = co_await std::move(checking);
    // The result text is the caller's to judge: a record without an ID is a signed-out device.
    takeNumbersOf(user);
    m_currentUser = user;
    co_return user;
}

// Sends the whole m_loginQuery, so the device data collected by userInfoCheck goes along with the
// ID and password.
QCoro::Task<VAVUserData> VAVAuthUsecase::login(QString id, QString password)
{
    m_loginQuery.userID = id;
    m_loginQuery.userPWD = password;
    std::optional<VAVUserData> user;
    std::exception_ptr error;
    // The exception is held back so that the password is cleared on both paths before the error
    // reaches the caller.
    try {
        auto loggingIn = m_repository->login(m_loginQuery);
        user = co_await std::move(loggingIn);
    } catch (...) {
        error = std::current_exception();
    }
    m_loginQuery.userPWD.clear();
    if (error)
        std::rethrow_exception(error);
    // A refused login keeps the earlier member and device numbers, although m_currentUser below
    // takes the refused record with its reason.
    if (user->Result == QLatin1String("SUC"))
        takeNumbersOf(*user);
    m_currentUser = user;
    co_return *user;
}

// Clears local state only and sends nothing. The member number, the device number and
// m_currentUser stay; forgetLeftMember is what zeroes the member number.
void VAVAuthUsecase::logout()
{
    m_loginQuery.userID.clear();
    m_loginQuery.userPWD.clear();
    clearKmcCertificate();
}

// Drops the verification data and the flag together, so that modify does not find m_isCertified
// set for a verification that was already used.
void VAVAuthUsecase::clearKmcCertificate()
{
    m_entityKmc.reset();
    m_certifiedEmail.reset();
    m_isCertified = false;
}

// Each try repeats both steps, the page with the public address and then the country lookup, and
// the first complete answer ends the loop. "KR" sets m_isDomestic to true, and another code, even
// an empty one, sets it to false. Failures are logged and do not reach the caller.
QCoro::Task<void> VAVAuthUsecase::checkDomesticIP()
{
    for (int attempt = 1; attempt <= kDomesticAttempts; ++attempt) {
        try {
            auto asking = m_repository->getPublicIP();
            const QString body = co_await std::move(asking);
            // Only the address itself is looked up, not the rest of the page.
            const QString address = API::trailingIPv4(body).value_or(body);
            auto lookingUp = m_repository->checkWhoisIP(address);
            const EntityIPCheckResponse response = co_await std::move(lookingUp);
            DevLog::log(kTag, response.toString());
            m_isDomestic = response.countryCode == QLatin1String("KR");
            co_return;
        } catch (const std::exception &e) {
            DevLog::log(kTag, QStringLiteral("checkDomesticIP attempt ") + QString::number(attempt)
                                  + QStringLiteral(" failed : ") + failureText(e));
        }
    }
    // Without any answer the machine counts as domestic, unless it was found abroad before.
    if (!m_isDomestic)
        m_isDomestic = true;
}

QCoro::Task<QJsonObject> VAVAuthUsecase::findIDbyPhone(QString name, QString phoneNo)
{
    return m_repository->findIDbyPhone(std::move(name), std::move(phoneNo));
}

QCoro::Task<QJsonObject> VAVAuthUsecase::findIDbyEmail(QString email, QString name)
{
    // The repository takes the name first, while this method takes the e-mail first. Both are
    // QString, so the compiler would not notice a swap.
    return m_repository->findIDbyEmail(std::move(name), std::move(email));
}

// The member number comes from the state, not from the caller. The reply is handed back whole
// whether or not the service agreed.
QCoro::Task<QJsonObject> VAVAuthUsecase::leave()
{
    auto leaving = m_repository->leave(m_loginQuery.userNo);
    const QJsonObject reply = co_await std::move(leaving);
    // Success is judged by the "Result" inside "UserInfo_Leave", not by the outer one. If that
    // object is missing, an empty one is tested and the member is kept.
    if (isSuccess(reply.value(QStringLiteral("UserInfo_Leave")).toObject()))
        forgetLeftMember();
    co_return reply;
}

// Asks the service for the record and requires both success and the same number. A failed request
// throws, so the caller can tell "no longer a member" from "not known".
QCoro::Task<bool> VAVAuthUsecase::isStillMember()
{
    // The copy makes sure that the number asked for is also the one compared, even if the state
    // changes during the request.
    const int userNo = m_loginQuery.userNo;
    auto finding = m_repository->findForModify(m_loginQuery.reqAppType, userNo);
    const VAVUserData record = co_await std::move(finding);
    co_return record.Result == QLatin1String("SUC") && record.userNo == userNo;
}

// Zeroes the number first-hand because logout leaves it alone. The app and device data stay, since
// userInfoCheckAfterLeave builds its query from them.
void VAVAuthUsecase::forgetLeftMember()
{
    m_loginQuery.userNo = 0;
    logout();
}

// Repeats the user check from the stored state, so userInfoCheck must have filled it before.
// userNoPC is left unset, which keeps the departed member's number out of the query.
QCoro::Task<VAVUserData> VAVAuthUsecase::userInfoCheckAfterLeave()
{
    const EntityInfoCheckQueryFull query{
        // clang-format off
        {.reqAppType = m_loginQuery.reqAppType, .appVer = m_loginQuery.appVer, .FCMToken = m_loginQuery.FCMToken,
         .devID = m_loginQuery.devID, .isReview = m_isReview, .userNoPC = std::nullopt},
        // clang-format on
        m_loginQuery.reqAppType,
        m_loginQuery.osVer,
        m_loginQuery.deviceName,
        m_loginQuery.deviceType,
    };
    auto checking = m_repository->userInfoCheck(query);
    const VAVUserData user = co_await std::move(checking);
    // Unlike userInfoCheck, this check does not accept a record without a member number. It throws
    // before the state is touched.
    if (user.userNo == 0)
        throw GeneralException(QStringLiteral("유효하지 않은 userNo 데이터."));
    takeNumbersOf(user);
    m_currentUser = user;
    co_return user;
}

// Sends the change by one of two routes. Without a domestic verification the query goes out as
// given, apart from the member number. With one, a new query is built from the verified identity
// and the caller's remaining values.
QCoro::Task<QJsonObject> VAVAuthUsecase::modify(EntityModifyQuery query)
{
    // A change is always for the member signed in here, whatever the query says.
    query.userNo = m_loginQuery.userNo;
    // m_isDomestic may still have no answer, and that compares as not true, so the plain route is
    // taken.
    const bool verified = m_isDomestic == true && m_isCertified;
    if (!verified) {
        auto modifying = m_repository->modify(query);
        const QJsonObject reply = co_await std::move(modifying);
        co_return reply;
    }

    // The member has just verified their identity: the verified values replace theirs, but
    // only when the verification was made for this member.
    if (!m_entityKmc)
        throw GeneralException(QStringLiteral("본인인증 정보가 없습니다."));
    const EntityKmcResponse &kmc = *m_entityKmc;
    // A verification made for member 7 is refused while member 8 is signed in, before anything is
    // sent.
    if (kmc.userNo != m_loginQuery.userNo)
        throw GeneralException(QStringLiteral("가입자 정보와 휴대폰 정보가 일치하지 않습니다."));
    // Starting from an empty query drops the name, phone number, birth date and gender that the
    // caller gave. A new field of EntityModifyQuery has to be copied here as well, or this route
    // loses it.
    EntityModifyQuery verifiedQuery;
    verifiedQuery.userNo = m_loginQuery.userNo;
    verifiedQuery.userName = kmc.userName;
    verifiedQuery.phoneNo = kmc.phoneNo;
    verifiedQuery.birthYear = kmc.birthYear;
    verifiedQuery.birthMonth = kmc.birthMonth;
    verifiedQuery.birthDay = kmc.birthDay;
    verifiedQuery.gender = kmc.gender;
    verifiedQuery.certType = 1;
    verifiedQuery.userID = query.userID;
    verifiedQuery.reqAppType = query.reqAppType;
    verifiedQuery.userPWD = query.userPWD;
    verifiedQuery.dispName = query.dispName;
    verifiedQuery.resiZone = query.resiZone;
    verifiedQuery.church = query.church;
    verifiedQuery.eMail = query.eMail;
    auto modifying = m_repository->modify(verifiedQuery);
    const QJsonObject reply = co_await std::move(modifying);
    // A verification serves for one answered change, even a refused one. If the request throws,
    // this line is not reached and the verification remains for another try.
    clearKmcCertificate();
    co_return reply;
}

// modify leaves m_currentUser as it was, so this call is what brings the changed values into it.
// The record replaces the old one whatever its Result says.
QCoro::Task<VAVUserData> VAVAuthUsecase::findAfterModify()
{
    auto finding = m_repository->findForModify(m_loginQuery.reqAppType, m_loginQuery.userNo);
    const VAVUserData user = co_await std::move(finding);
    m_currentUser = user;
    co_return user;
}

QCoro::Task<DupCheckResultEnum> VAVAuthUsecase::emailDupCheck(QString email)
{
    auto checking = m_repository->emailDupCheck(email);
    const QJsonObject reply = co_await std::move(checking);
    co_return resultOf<DupCheckResultEnum>(reply, QStringLiteral("ERR"));
}

QCoro::Task<QJsonObject> VAVAuthUsecase::sendCertiEmail(QString email)
{
    // Both addresses are dropped before the request, so after a failed send no earlier address can
    // pass as the one being certified.
    m_tempCertifyingEmail.reset();
    m_certifiedEmail.reset();
    const EntityCertiEmailQuery query{m_loginQuery.userNo, m_loginQuery.reqAppType, email};
    const QJsonObject reply = co_await m_repository->sendEmailCert(query);
    if (isSuccess(reply)) {
        // The address is taken from the reply, not from the argument. A missing "SendEmailInfo"
        // yields an undefined value here, which fails the text check below.
        const QJsonValue sent = reply.value(QStringLiteral("SendEmailInfo")).toObject().value(QStringLiteral("email"));
        if (!sent.isString())
            throw FormatException(QStringLiteral("통신후 데이터 처리 실패."));
        m_tempCertifyingEmail = sent.toString();
    }
    co_return reply;
}

// Asks whether the member has confirmed the mail; until then the state is unchanged and the call
// can be repeated.
QCoro::Task<QJsonObject> VAVAuthUsecase::emailCertCheck()
{
    auto checking = m_repository->emailCertCheck(m_loginQuery.userNo);
    const QJsonObject reply = co_await std::move(checking);
    const QJsonValue confirm = reply.value(QStringLiteral("certConfirm"));
    // The confirmation has to be the JSON number 1; the text "1" does not count.
    if (isSuccess(reply) && confirm.isDouble() && confirm.toDouble() == 1) {
        m_isCertified = true;
        // The pending address becomes the certified one and is cleared, so it is taken over once.
        m_certifiedEmail = m_tempCertifyingEmail;
        m_tempCertifyingEmail.reset();
    }
    co_return reply;
}

// Reads the verification page's text and keeps the result in m_entityKmc for the later steps.
// Empty text, a result other than "SUC" and unreadable data all return nothing; only unreadable
// data is logged, and no exception derived from std::exception reaches the caller.
std::optional<EntityKmcResponse> VAVAuthUsecase::parseKmcResponse(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    try {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            throw RecordReadError("the verification result is not a JSON object");
        const QJsonObject reply = document.object();
        if (!isSuccess(reply))
            return std::nullopt;
        m_isCertified = true;
        const ModelKmcResult result = ModelKmcResult::fromJson(json::requiredObject(reply.value(QStringLiteral("KMCInfo")),
                                                                                    QStringLiteral("KMCInfo")));
        m_entityKmc = result;
        return result;
    } catch (const std::exception &e) {
        DevLog::log(kTag, QStringLiteral("parseKmcResponse failed : ") + failureText(e));
        return std::nullopt;
    }
}

QCoro::Task<QJsonObject> VAVAuthUsecase::updateUserDI()
{
    if (!m_entityKmc)
        throw GeneralException(QStringLiteral("유저 정보가 없습니다."));
    // Works on a copy, because m_entityKmc may be cleared while the request is awaited.
    const EntityKmcResponse kmc = *m_entityKmc;
    auto updating = storeIdentity(QString::number(m_loginQuery.userNo), kmc);
    QJsonObject reply = co_await std::move(updating);
    reply.insert(QStringLiteral("entityKmc"), kmc.toJson());
    co_return reply;
}

// Sends the identity and deals with a lost answer. A reply is returned as it came, and a failure
// with a known outcome is thrown on. When the outcome is unknown, the identity is read back to
// find out whether the write took effect.
QCoro::Task<QJsonObject> VAVAuthUsecase::storeIdentity(QString userNo, EntityKmcResponse kmc)
{
    QJsonObject reply;
    std::exception_ptr failure;
    bool unknown = false;
    try {
        auto updating = m_repository->updateUserDI(userNo, kmc.userDI, kmc.userCI);
        reply = co_await std::move(updating);
    } catch (const std::exception &e) {
        // The exception is kept for later, since C++ does not allow co_await inside a handler and
        // the read-back has to wait.
        failure = std::current_exception();
        unknown = outcomeUnknown(e);
        DevLog::log(kTag, QStringLiteral("updateUserDI failed : ") + failureText(e));
    }
    if (!failure)
        co_return reply;
    if (!unknown)
        std::rethrow_exception(failure);
    // The identity may have been stored all the same: the member it names says so, read
    // twice a moment apart before it is taken as not stored.
    std::optional<bool> stored = false;
    // stored has three states: true, false, and empty for a failed read. It starts as false only
    // to enter the loop. If the first read says false, the second follows after 2000 ms; if a read
    // throws, stored stays empty and the loop ends at once.
    for (int look = 0; look < 2 && stored == false; ++look) {
        if (look > 0)
            co_await platform::scheduler().sleep(kSecondLookMs);
        stored.reset();
        try {
            auto checking = m_repository->checkExistDI(kmc.userDI, kmc.userCI);
            const EntityExistDIResponse exists = co_await std::move(checking);
            // The identity must exist and belong to this very member; one held by another member
            // counts as not stored.
            stored = exists.result == DICheckResultEnum::Exist && QString::number(exists.userNo) == userNo;
        } catch (const std::exception &e) {
            DevLog::log(kTag, QStringLiteral("the identity could not be read back : ") + failureText(e));
        }
    }
    // The real reply was lost, so a minimal one with only "Result" takes its place.
    if (stored == true)
        co_return QJsonObject{{QStringLiteral("Result"), QStringLiteral("SUC")}};
    // This tests for the empty state, not for false: the read-back itself failed, so neither
    // success nor failure can be claimed. A plain false goes on to the original exception.
    if (!stored)
        throw GeneralException(QStringLiteral("서버의 응답이 없어 본인인증 정보가 저장되었는지 확인하지 못했습니다.\n다시 인증해도 한 번만 반영됩니다."));
    std::rethrow_exception(failure);
}

// Needs a verification from parseKmcResponse and throws without one; the state is only read.
QCoro::Task<EntityExistDIResponse> VAVAuthUsecase::checkExistDI()
{
    if (!m_entityKmc)
        throw GeneralException(QStringLiteral("본인인증 정보가 없습니다."));
    const EntityKmcResponse kmc = *m_entityKmc;
    auto checking = m_repository->checkExistDI(kmc.userDI, kmc.userCI);
    const EntityExistDIResponse response = co_await std::move(checking);
    co_return response;
}

QCoro::Task<DupCheckResultEnum> VAVAuthUsecase::idDupCheck(QString id)
{
    auto checking = m_repository->idDupCheck(id);
    const QJsonObject reply = co_await std::move(checking);
    // A reply without "Result" counts as "ERR", while an unknown name throws.
    co_return resultOf<DupCheckResultEnum>(reply, QStringLiteral("ERR"));
}

QCoro::Task<FindResultEnum> VAVAuthUsecase::findPassbyEmail(EntityFindPwdByEmailQuery query)
{
    auto finding = m_repository->findPassbyEmail(query);
    const QJsonObject reply = co_await std::move(finding);
    const FindResultEnum result = resultOf<FindResultEnum>(reply);
    if (result == FindResultEnum::SUC) {
        // The number may come as 17 or "17". A missing or unreadable one becomes 0 and is refused,
        // so no reset is prepared without a member.
        const int userNo = json::intOrNumericText(reply.value(QStringLiteral("userNo"))).value_or(0);
        if (userNo == 0)
            throw GeneralException(QStringLiteral("userNo error."));
        m_resetQuery = EntityResetPwdQuery{userNo, query.userID, QString()};
    }
    co_return result;
}

// Checks that the verified person owns the given ID, first by the identity number and, if no
// account has it, by verified name and phone number. A match stores the identity on the account
// and prepares the password reset. Without a verification it answers NeedParam and sends nothing.
QCoro::Task<FindResultEnum> VAVAuthUsecase::matchIDwithUserDI(QString id)
{
    if (!m_entityKmc)
        co_return FindResultEnum::NeedParam;
    const EntityKmcResponse kmc = *m_entityKmc;

    QJsonObject reply;
    FindResultEnum result = FindResultEnum::NeedParam;
    std::exception_ptr error;
    try {
        auto finding = m_repository->findIDbyUserDI(kmc.userDI);
        reply = co_await std::move(finding);
        result = resultOf<FindResultEnum>(reply);
    } catch (...) {
        error = std::current_exception();
    }
    // A failed lookup or an unknown result uses up the verification, so the user has to verify
    // again.
    if (error) {
        clearKmcCertificate();
        std::rethrow_exception(error);
    }

    switch (result) {
    case FindResultEnum::NeedParam:
        clearKmcCertificate();
        co_return FindResultEnum::NeedParam;
    case FindResultEnum::SUC:
        if (sameID(reply.value(QStringLiteral("userID")), id)) {
            auto storing = storeVerificationOn(reply, kmc, id);
            const FindResultEnum stored = co_await std::move(storing);
            co_return stored;
        }
        co_return FindResultEnum::Mismatched;
    case FindResultEnum::NoUserID: {
        // The account may exist without this identity number. Name and phone number come from the
        // verification, not from the user's typing.
        auto finding = m_repository->findIDbyPhone(kmc.userName, kmc.phoneNo);
        const QJsonObject byPhone = co_await std::move(finding);
        if (!isSuccess(byPhone)) {
            clearKmcCertificate();
            co_return FindResultEnum::NoUserID;
        }
        if (sameID(byPhone.value(QStringLiteral("userID")), id)) {
            auto storing = storeVerificationOn(byPhone, kmc, id);
            const FindResultEnum stored = co_await std::move(storing);
            co_return stored;
        }
        clearKmcCertificate();
        co_return FindResultEnum::Mismatched;
    }
    // These values are not expected from this lookup; they leave the switch and end in the
    // exception below.
    case FindResultEnum::Mismatched:
    case FindResultEnum::NoUser:
        break;
    }
    clearKmcCertificate();
    throw GeneralException(QStringLiteral("bad response"));
}

// Runs the identity update before it touches the state. If storeIdentity throws, the verification
// is kept and no reset is prepared, so the match can be tried again.
QCoro::Task<FindResultEnum> VAVAuthUsecase::storeVerificationOn(QJsonObject account, EntityKmcResponse kmc, QString id)
{
    const QJsonValue userNo = account.value(QStringLiteral("userNo"));
    auto updating = storeIdentity(numberText(userNo), kmc);
    co_await std::move(updating);
    clearKmcCertificate();
    m_resetQuery = EntityResetPwdQuery{json::intOrNumericText(userNo).value_or(0), id, QString()};
    co_return FindResultEnum::SUC;
}

// Works only after findPassbyEmail or matchIDwithUserDI has prepared m_resetQuery. The repository
// gets its own copy, so forgetting the query during the request does no harm.
QCoro::Task<QJsonObject> VAVAuthUsecase::resetPwd(QString newPassword)
{
    if (!m_resetQuery)
        throw GeneralException(QStringLiteral("유저 정보가 없습니다."));
    // The new password stays in m_resetQuery after the reply, until forgetResetQuery is called or
    // another recovery replaces the query.
    m_resetQuery->userPWD = newPassword;
    auto resetting = m_repository->resetPass(*m_resetQuery);
    const QJsonObject reply = co_await std::move(resetting);
    co_return reply;
}

// Ends the recovery; resetPwd throws from then on until a new one is prepared.
void VAVAuthUsecase::forgetResetQuery()
{
    m_resetQuery.reset();
}

} // namespace vav_auth
