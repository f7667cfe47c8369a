/*
 * Carries out the account operations by turning each call's arguments into request parameters and
 * passing them, with a function that reads the reply, to the matching request object of the data
 * source. Where the content sits under an envelope key, the reader opens that first and then
 * returns the inner object or parses it into a record. The methods are not coroutines themselves;
 * they return the task they get from the request object.
 */
#include "account/src/data/repository/repository_impl.h"

#include "account/src/core/json_read.h"
#include "account/src/data/model/model.h"

namespace vav_auth {

namespace {

// Shared by the operations that post. getPublicIP() names no method, and checkWhoisIP() uses GET.
const QString kPost = QStringLiteral("POST");

// The reply's content under its envelope key; a reply without it cannot be read.
QJsonObject envelope(const QJsonObject &reply, const QString &key)
{
    return json::requiredObject(reply.value(key), key);
}

// The reader outlives this call, so it holds its own copy of the key; a reference to the parameter
// would dangle by the time a reply is read.
auto contentOf(QString key)
{
    return [key](const QJsonObject &reply) { return envelope(reply, key); };
}

// Opens the envelope, parses the record and reduces it to VAVUserData. For {"UserInfo_Login":
// {...}} and the key "UserInfo_Login", fromJson() sees only the inner object.
auto userRecordIn(QString key)
{
    return [key](const QJsonObject &reply) { return ModelUserResponse::fromJson(envelope(reply, key)).translate(); };
}

// For operations whose reply is handed on unopened; no key is checked here.
QJsonObject wholeReply(const QJsonObject &reply)
{
    return reply;
}

} // namespace

VAVAuthRepositoryImpl::VAVAuthRepositoryImpl(const platform::AppConfig &config)
    : m_source(config)
{
}

QCoro::Task<VAVUserData> VAVAuthRepositoryImpl::userInfoCheck(EntityInfoCheckQueryFull query)
{
    return m_source.userInfoCheck.getParsedData(userRecordIn(QStringLiteral("UserInfo_Check")), kPost,
                                                ModelInfoCheckQuery::fromEntity(query).toJson());
}

// Nothing here interprets the record's Result text, so the caller has to look at it before
// treating the login as done.
QCoro::Task<VAVUserData> VAVAuthRepositoryImpl::login(EntityLoginQueryFull query)
{
    return m_source.login.getParsedData(userRecordIn(QStringLiteral("UserInfo_Login")), kPost,
                                        ModelLoginQueryFull::fromEntity(query).toJson());
}

// The caller gets the reply as a whole, with whatever outer keys it has, and not the inner object
// that most of its neighbours return.
QCoro::Task<QJsonObject> VAVAuthRepositoryImpl::leave(int userNo)
{
    const Params params{{QStringLiteral("userNo"), userNo}};
    return m_source.leave.getParsedData(wholeReply, kPost, params);
}

QCoro::Task<VAVUserData> VAVAuthRepositoryImpl::findForModify(int reqAppType, int userNo)
{
    // Both arguments are int and are listed in the opposite order to the signature, so a swap
    // would compile unnoticed. findForModify(2, 1500) sends userNo 1500 and reqAppType 2.
    const Params params{{QStringLiteral("userNo"), userNo}, {QStringLiteral("reqAppType"), reqAppType}};
    return m_source.findForModify.getParsedData(
        userRecordIn(QStringLiteral("UserInfo_Find")), kPost,
        params);
}

QCoro::Task<QJsonObject> VAVAuthRepositoryImpl::modify(EntityModifyQuery query)
{
    // The model decides which fields are sent, so a field missing from the request is to be looked
    // for in ModelModifyQuery::toJson().
    return m_source.modify.getParsedData(contentOf(QStringLiteral("UserInfo_Modify")), kPost,
                                         ModelModifyQuery::fromEntity(query).toJson());
}

QCoro::Task<QJsonObject> VAVAuthRepositoryImpl::findIDbyEmail(QString userName, QString userEmail)
{
    const Params params{{QStringLiteral("userName"), userName}, {QStringLiteral("userEmail"), userEmail}};
    return m_source.findIDbyEmail.getParsedData(
        contentOf(QStringLiteral("UserInfo_FindID_ByEmail")), kPost,
        params);
}

QCoro::Task<QJsonObject> VAVAuthRepositoryImpl::findIDbyPhone(QString userName, QString userPhone)
{
    const Params params{{QStringLiteral("userName"), userName}, {QStringLiteral("userPhone"), userPhone}};
    return m_source.findIDbyPhone.getParsedData(
        contentOf(QStringLiteral("UserInfo_FindID_ByPhone")), kPost,
        params);
}

QCoro::Task<QJsonObject> VAVAuthRepositoryImpl::emailDupCheck(QString eMail)
{
    // The key is "eMail" here but "userEmail" in findIDbyEmail() and the password search; each
    // spelling belongs to its own endpoint.
    const Params params{{QStringLiteral("eMail"), eMail}};
    return m_source.emailDupCheck.getParsedData(contentOf(QStringLiteral("UserInfo_Email_DupCheck")), kPost,
                                                params);
}

QCoro::Task<QJsonObject> VAVAuthRepositoryImpl::sendEmailCert(EntityCertiEmailQuery query)
{
    // Sending the mail takes the service longer: ten seconds per wait.
    return m_source.sendEmailCert.getParsedData(wholeReply, kPost, ModelCertiEmailQuery(query).toJson(), 10);
}

QCoro::Task<QJsonObject> VAVAuthRepositoryImpl::emailCertCheck(int userNo)
{
    const Params params{{QStringLiteral("userNo"), userNo}};
    // This envelope is not the "UserInfo_Check" of userInfoCheck(); keys are matched whole, so the
    // two cannot stand in for each other.
    return m_source.emailCertCheck.getParsedData(contentOf(QStringLiteral("UserInfo_Check_UserCert")), kPost,
                                                 params);
}

QCoro::Task<QString> VAVAuthRepositoryImpl::getPublicIP()
{
    // No reader is passed, so the result is text, and nothing here checks that it is an address.
    return m_source.getPublicIP.getRawResponse();
}

QCoro::Task<EntityIPCheckResponse> VAVAuthRepositoryImpl::checkWhoisIP(QString address)
{
    // The answer is asked for as "json" because the reader below works on a JSON object.
    const ModelIPCheckQuery query(EntityIPCheckQuery{m_source.ipLookupServiceKey(), QStringLiteral("json"), address});
    // The declared return type reduces the model to its entity. Without it the reader would return
    // ModelIPCheckResponse, which is not the type the task carries.
    return m_source.checkWhoisIP.getParsedData(
        [](const QJsonObject &reply) -> EntityIPCheckResponse {
            // The fields lie two levels down, as in {"response": {"whois": {...}}}, and both
            // levels must be present before they are read.
            const QJsonObject response = envelope(reply, QStringLiteral("response"));
            return ModelIPCheckResponse::fromJson(envelope(response, QStringLiteral("whois")));
        },
        QStringLiteral("GET"), query.toJson());
}

QCoro::Task<QJsonObject> VAVAuthRepositoryImpl::findIDbyUserDI(QString userDI)
{
    const Params params{{QStringLiteral("userDI"), userDI}};
    return m_source.findIDbyUserDI.getParsedData(contentOf(QStringLiteral("UserInfo_FindID_ByUserDI")), kPost,
                                                 params);
}

// The content comes from the envelope "UserInfo_UserNo_ByEmail"; a password is set separately,
// through resetPass().
QCoro::Task<QJsonObject> VAVAuthRepositoryImpl::findPassbyEmail(EntityFindPwdByEmailQuery query)
{
    return m_source.findPassbyEmail.getParsedData(contentOf(QStringLiteral("UserInfo_UserNo_ByEmail")), kPost,
                                                  ModelFindPwdByEmailQuery(query).toJson());
}

// The user number is text here, though it is an int in leave() and emailCertCheck(). With three
// texts in a row, the compiler does not notice swapped arguments.
QCoro::Task<QJsonObject> VAVAuthRepositoryImpl::updateUserDI(QString userNo, QString userDI, QString userCI)
{
    const Params params{{QStringLiteral("userNo"), userNo}, {QStringLiteral("userDI"), userDI}, {QStringLiteral("userCI"), userCI}};
    return m_source.updateUserDI.getParsedData(
        contentOf(QStringLiteral("UserInfo_Update_UserDI")), kPost,
        params);
}

QCoro::Task<QJsonObject> VAVAuthRepositoryImpl::resetPass(EntityResetPwdQuery query)
{
    // The password goes out together with both the user number and the user ID, so the caller must
    // have all three.
    return m_source.resetPass.getParsedData(contentOf(QStringLiteral("UserInfo_ResetPWD")), kPost,
                                            ModelResetPwdQuery(query).toJson());
}

QCoro::Task<EntityExistDIResponse> VAVAuthRepositoryImpl::checkExistDI(QString userDI, QString userCI)
{
    const Params params{{QStringLiteral("userDI"), userDI}, {QStringLiteral("userCI"), userCI}};
    return m_source.checkExistDI.getParsedData(
        [](const QJsonObject &reply) -> EntityExistDIResponse {
            // A reply with an unknown result still gives a record, while one without the envelope,
            // user number or user ID gives none.
            return ModelExistDIResponse::fromJson(envelope(reply, QStringLiteral("UserInfo_Exist_UserDI")));
        },
        kPost, params);
}

// The object is returned without turning its result into an enumeration value, unlike in
// checkExistDI(), so that step is left to the caller.
QCoro::Task<QJsonObject> VAVAuthRepositoryImpl::idDupCheck(QString userID)
{
    const Params params{{QStringLiteral("userID"), userID}};
    return m_source.idDupCheck.getParsedData(contentOf(QStringLiteral("UserInfo_UserID_DupCheck")), kPost,
                                             params);
}

} // namespace vav_auth
