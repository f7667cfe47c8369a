/*
 * Supplies the address to which the inherited getData sends its report.
 */
#include "app/apis/api_data_app_act_record_start.h"

#include "app/apis/manager_api.h"

QUrl APIDataAppActRecordStart::baseUrl() const
{
    return APIManager::appActionRecordStart();
}
