#pragma once

#include "account/src/data/model/model_enums.h"
#include "account/src/domain/entity/entity.h"
#include "account/src/domain/repository/repository.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace vav_auth {

// The account package's one state object: the device and login data that every
// member-service request carries, the member record last received, the domestic-network
// verdict and an e-mail certification or identity verification in progress. Every page
// reaches the member service only through it. Exactly one exists per process, created at
// first use and kept for the whole run.
class VAVAuthUsecase
{
public:
    static VAVAuthUsecase &instance();
    // Drops the one instance so that the next use creates a fresh one (tests only).
    static void resetForTesting();

    VAVAuthUsecase(const VAVAuthUsecase &) = delete;
    VAVAuthUsecase &operator=(const VAVAuthUsecase &) = delete;

    // The start-up user check: application data in, the member record out.
    QCoro::Task<VAVUserData> userInfoCheck(EntityInfoCheckEssential essential);
    void updateDeviceInfo();

    // Overwrites the login query's fields that are given.
    struct UserInfoUpdate
    {
        std::optional<int> appVer = std::nullopt;
        std::optional<int> devID = std::nullopt;
        std::optional<QString> fcmToken = std::nullopt;
        std::optional<int> reqAppType = std::nullopt;
        std::optional<int> userNo = std::nullopt;
    };
    void updateUserInfo(const UserInfoUpdate &update);

    // The record becomes the current user whatever its result; the password is forgotten as
    // soon as the request ends.
    QCoro::Task<VAVUserData> login(QString id, QString password);
    void logout();
    void clearKmcCertificate();

    // Never fails; afterwards isDomestic() is decided.
    QCoro::Task<void> checkDomesticIP();

    QCoro::Task<QJsonObject> findIDbyPhone(QString name, QString phoneNo);
    QCoro::Task<QJsonObject> findIDbyEmail(QString email, QString name);
    QCoro::Task<QJsonObject> leave();
    // Whether the login query's member is still there (after a leave whose answer never came);
    // throws when the member record could not be read.
    QCoro::Task<bool> isStillMember();
    // The member has left: the login query's member and the package's login data are gone.
    void forgetLeftMember();
    QCoro::Task<VAVUserData> userInfoCheckAfterLeave();
    // Sends the change for the login query's member. After an identity verification at home
    // the verified identity goes with it, and only when it was made for that member.
    QCoro::Task<QJsonObject> modify(EntityModifyQuery query);
    QCoro::Task<VAVUserData> findAfterModify();
    QCoro::Task<DupCheckResultEnum> emailDupCheck(QString email);
    QCoro::Task<QJsonObject> sendCertiEmail(QString email);
    QCoro::Task<QJsonObject> emailCertCheck();

    // Identity verification, password recovery and sign-up, for pages the desktop never opens.
    std::optional<EntityKmcResponse> parseKmcResponse(const QString &text);
    QCoro::Task<QJsonObject> updateUserDI();
    QCoro::Task<EntityExistDIResponse> checkExistDI();
    QCoro::Task<DupCheckResultEnum> idDupCheck(QString id);
    QCoro::Task<FindResultEnum> findPassbyEmail(EntityFindPwdByEmailQuery query);
    QCoro::Task<FindResultEnum> matchIDwithUserDI(QString id);
    QCoro::Task<QJsonObject> resetPwd(QString newPassword);
    // After a completed reset the prepared request is spent.
    void forgetResetQuery();

    // What the pages read.
    const EntityLoginQueryFull &loginQuery() const { return m_loginQuery; }
    const std::optional<VAVUserData> &currentUser() const { return m_currentUser; }
    const std::optional<EntityResetPwdQuery> &resetQuery() const { return m_resetQuery; }
    const std::optional<EntityKmcResponse> &entityKmc() const { return m_entityKmc; }
    const std::optional<QString> &certifiedEmail() const { return m_certifiedEmail; }
    const std::optional<QString> &tempCertifyingEmail() const { return m_tempCertifyingEmail; }
    std::optional<bool> isDomestic() const { return m_isDomestic; } // nothing while undecided
    bool isCertified() const { return m_isCertified; }
    bool isReview() const { return m_isReview; }

    // The first run of digits in an operating-system version text, "1" without one.
    static QString osVerOf(const QString &versionText);

private:
    VAVAuthUsecase(); // created only through instance()

    static std::unique_ptr<VAVAuthUsecase> &_instance();

    // The member and device numbers of a record the member service sent.
    void takeNumbersOf(const VAVUserData &user);
    // Stores the verification's identity numbers on the account of a lookup reply and
    // prepares the password reset there.
    QCoro::Task<FindResultEnum> storeVerificationOn(QJsonObject account, EntityKmcResponse kmc, QString id);
    // Stores the verified identity on member userNo. Without a readable answer the identity
    // is read back (checkExistDI): stored when it names that member; when that cannot be read
    // either, the listener is told it is not sure (a new verification stores it once).
    QCoro::Task<QJsonObject> storeIdentity(QString userNo, EntityKmcResponse kmc);

    std::unique_ptr<VAVAuthRepository> m_repository;
    EntityLoginQueryFull m_loginQuery;
    std::optional<VAVUserData> m_currentUser;
    std::optional<EntityResetPwdQuery> m_resetQuery;
    std::optional<EntityKmcResponse> m_entityKmc;
    std::optional<QString> m_certifiedEmail;
    std::optional<QString> m_tempCertifyingEmail;
    std::optional<bool> m_isDomestic;
    bool m_isCertified = false;
    bool m_isReview = false;
};

} // namespace vav_auth
