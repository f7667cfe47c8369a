#pragma once

#include "account/src/core/api_base.h"

#include <QString>
#include <QUrl>

namespace platform {
struct AppConfig;
}

namespace vav_auth {

// One request object per member-service endpoint, and the IP-to-country lookup, created
// together from the configuration and kept for the data source's life.
class VAVAuthRemoteDataSource
{
public:
    explicit VAVAuthRemoteDataSource(const platform::AppConfig &config);

    const QString &ipLookupServiceKey() const { return m_serviceKey; }

    API userInfoCheck;
    API login;
    API leave;
    API findForModify;
    API modify;
    API findIDbyEmail;
    API findIDbyPhone;
    API emailDupCheck;
    API sendEmailCert;
    API emailCertCheck;
    API getPublicIP;
    API checkWhoisIP;
    API findIDbyUserDI;
    API findPassbyEmail;
    API updateUserDI;
    API resetPass;
    API checkExistDI;
    API idDupCheck;

private:
    QString m_serviceKey;
};

} // namespace vav_auth
