/*
 * Declares the repository that serves the domain's account operations through the remote data
 * source. It owns that source by value, so one set of request objects is created with the
 * repository and used by all its calls. Each operation returns a task that yields user data, a
 * typed response, plain text or a JSON object.
 */
#pragma once

#include "account/src/data/data_source/rdata_source.h"
#include "account/src/domain/repository/repository.h"

namespace vav_auth {

// The member-service operations over the remote data source. It keeps no state between
// calls, so calls may overlap.
class VAVAuthRepositoryImpl final : public VAVAuthRepository
{
public:
    // The configuration is passed on to the data source; this class keeps no reference to it.
    explicit VAVAuthRepositoryImpl(const platform::AppConfig &config);

    // Queries are taken by value, so the caller may change or drop its own copy after the call.
    QCoro::Task<VAVUserData> userInfoCheck(EntityInfoCheckQueryFull query) override;
    QCoro::Task<VAVUserData> login(EntityLoginQueryFull query) override;
    QCoro::Task<QJsonObject> leave(int userNo) override;
    QCoro::Task<VAVUserData> findForModify(int reqAppType, int userNo) override;
    QCoro::Task<QJsonObject> modify(EntityModifyQuery query) override;
    QCoro::Task<QJsonObject> findIDbyEmail(QString userName, QString userEmail) override;
    QCoro::Task<QJsonObject> findIDbyPhone(QString userName, QString userPhone) override;
    QCoro::Task<QJsonObject> emailDupCheck(QString eMail) override;
    QCoro::Task<QJsonObject> sendEmailCert(EntityCertiEmailQuery query) override;
    QCoro::Task<QJsonObject> emailCertCheck(int userNo) override;
    QCoro::Task<QString> getPublicIP() override;
    // Takes the address alone; the service key is added from the data source.
    QCoro::Task<EntityIPCheckResponse> checkWhoisIP(QString address) override;

    QCoro::Task<QJsonObject> findIDbyUserDI(QString userDI) override;
    QCoro::Task<QJsonObject> findPassbyEmail(EntityFindPwdByEmailQuery query) override;
    QCoro::Task<QJsonObject> updateUserDI(QString userNo, QString userDI, QString userCI) override;
    QCoro::Task<QJsonObject> resetPass(EntityResetPwdQuery query) override;
    QCoro::Task<EntityExistDIResponse> checkExistDI(QString userDI, QString userCI) override;
    QCoro::Task<QJsonObject> idDupCheck(QString userID) override;

private:
    // The tasks are made by request objects held in here, so let them finish before the repository
    // is destroyed.
    VAVAuthRemoteDataSource m_source;
};

} // namespace vav_auth
