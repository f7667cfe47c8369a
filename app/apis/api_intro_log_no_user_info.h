#pragma once

#include "app/apis/api_intro_log_base.h"

// After the user check at start there was no user number.
class APIIntroLogNoUserInfo : public APIIntroLogBase
{
public:
    APIIntroLogNoUserInfo()
        : APIIntroLogBase(QStringLiteral("APIIntroLogNoUserInfo"))
    {
    }
    QUrl baseUrl() const override;
};
