/*
 * Gives the shared start-up log request its own address.
 */
#include "app/apis/api_intro_log_no_fcm_code.h"

#include "app/apis/manager_api.h"

QUrl APIIntroLogNoFCMCode::baseUrl() const
{
    return APIManager::logIntroNoFCMCode();
}
