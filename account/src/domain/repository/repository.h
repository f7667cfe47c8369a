#pragma once

#include "account/src/domain/entity/entity.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

namespace vav_auth {

// The member-service operations, one per endpoint. Failures of the request layer reach
// the caller unchanged.
class VAVAuthRepository
{
public:
    virtual ~VAVAuthRepository() = default;

    virtual QCoro::Task<VAVUserData> userInfoCheck(EntityInfoCheckQueryFull query) = 0;
    virtual QCoro::Task<VAVUserData> login(EntityLoginQueryFull query) = 0;
    // The whole reply: "UserInfo_Leave" then "Result".
    virtual QCoro::Task<QJsonObject> leave(int userNo) = 0;
    virtual QCoro::Task<VAVUserData> findForModify(int reqAppType, int userNo) = 0;
    virtual QCoro::Task<QJsonObject> modify(EntityModifyQuery query) = 0;
    virtual QCoro::Task<QJsonObject> findIDbyEmail(QString userName, QString userEmail) = 0;
    virtual QCoro::Task<QJsonObject> findIDbyPhone(QString userName, QString userPhone) = 0;
    virtual QCoro::Task<QJsonObject> emailDupCheck(QString eMail) = 0;
    // The whole reply: "Result" and "SendEmailInfo".
    virtual QCoro::Task<QJsonObject> sendEmailCert(EntityCertiEmailQuery query) = 0;
    virtual QCoro::Task<QJsonObject> emailCertCheck(int userNo) = 0;
    // The client-IP page's body, ending with the caller's public IPv4 address.
    virtual QCoro::Task<QString> getPublicIP() = 0;
    virtual QCoro::Task<EntityIPCheckResponse> checkWhoisIP(QString address) = 0;

    // Identity number, password recovery and ID checks, for pages the desktop never opens.
    virtual QCoro::Task<QJsonObject> findIDbyUserDI(QString userDI) = 0;
    virtual QCoro::Task<QJsonObject> findPassbyEmail(EntityFindPwdByEmailQuery query) = 0;
    virtual QCoro::Task<QJsonObject> updateUserDI(QString userNo, QString userDI, QString userCI) = 0;
    virtual QCoro::Task<QJsonObject> resetPass(EntityResetPwdQuery query) = 0;
    virtual QCoro::Task<EntityExistDIResponse> checkExistDI(QString userDI, QString userCI) = 0;
    virtual QCoro::Task<QJsonObject> idDupCheck(QString userID) = 0;
};

} // namespace vav_auth
