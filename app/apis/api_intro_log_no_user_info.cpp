/*
 * Gives the inherited start report its own address, taken from APIManager.
 */
#include "app/apis/api_intro_log_no_user_info.h"

#include "app/apis/manager_api.h"

QUrl APIIntroLogNoUserInfo::baseUrl() const
{
    return APIManager::logIntroNoUserInfo();
}
