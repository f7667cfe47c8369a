/*
 * Supplies the address to which the inherited getData sends its report.
 */
#include "app/apis/api_data_app_act_song_search.h"

#include "app/apis/manager_api.h"

QUrl APIDataAppActSongSearch::baseUrl() const
{
    return APIManager::appActionSongSearch();
}
