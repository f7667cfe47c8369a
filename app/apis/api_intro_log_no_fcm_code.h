#pragma once

#include "app/apis/api_intro_log_base.h"

// At start the device identifier was empty.
class APIIntroLogNoFCMCode : public APIIntroLogBase
{
public:
    APIIntroLogNoFCMCode()
        : APIIntroLogBase(QStringLiteral("APIIntroLogNoFCMCode"))
    {
    }
    QUrl baseUrl() const override;
};
