/*
 * Builds the request objects for the member service from the application configuration. Each
 * member-service address is the configured origin joined with a fixed script path, while the IP
 * lookup takes its configured address whole. Construction ends by registering the lookup's service
 * key with the log.
 */
#include "account/src/data/data_source/rdata_source.h"

#include "platform/app_config.h"

namespace vav_auth {

namespace {
// The path is read as Latin-1, so the literals passed in must stay within that range.
QUrl member(const platform::AppConfig &config, const char *path)
{
    return platform::AppConfig::join(config.memberServiceOrigin, QString::fromLatin1(path));
}
} // namespace

VAVAuthRemoteDataSource::VAVAuthRemoteDataSource(const platform::AppConfig &config)
    : userInfoCheck(member(config, "/UserInfo_01_Check2.asp"))
    , login(member(config, "/UserInfo_06_Login2.asp"))
    , leave(member(config, "/UserInfo_11_Leave.asp"))
    , findForModify(member(config, "/UserInfo_16_Find2.asp"))
    , modify(member(config, "/UserInfo_09_Modify.asp"))
    , findIDbyEmail(member(config, "/UserInfo_13_Find_ID_ByEmail.asp"))
    , findIDbyPhone(member(config, "/UserInfo_12_Find_ID_ByPhone.asp"))
    , emailDupCheck(member(config, "/UserInfo_03_Email_DupCheck.asp"))
    , sendEmailCert(member(config, "/mobile/send_email.asp"))
    , emailCertCheck(member(config, "/UserInfo_05_Check_UserCert.asp"))
    , getPublicIP(member(config, "/mobile/get_client_ip.asp"))
    // The configured lookup address already names the country-code operation.
    , checkWhoisIP(config.ipLookupUrl)
    , findIDbyUserDI(member(config, "/UserInfo_13_Find_ID_ByUserDI.asp"))
    , findPassbyEmail(member(config, "/UserInfo_15_Check_UserNo_ByEmail.asp"))
    , updateUserDI(member(config, "/UserInfo_15_Update_UserDI.asp"))
    , resetPass(member(config, "/userinfo_10_resetPWD.asp"))
    , checkExistDI(member(config, "/UserInfo_15_Exist_UserDI.asp"))
    , idDupCheck(member(config, "/UserInfo_02_UserID_DupCheck.asp"))
    , m_serviceKey(config.ipLookupServiceKey)
{
    // The key is later sent as the "serviceKey" parameter of the IP lookup, so it is registered
    // here, before a request can be made through these objects.
    DevLog::addSecret(m_serviceKey);
}

} // namespace vav_auth
