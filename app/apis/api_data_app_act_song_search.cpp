#include "app/apis/api_data_app_act_song_search.h"

#include "app/managers/manager_api.h"

QUrl APIDataAppActSongSearch::baseUrl() const
{
    return APIManager::appActionSongSearch();
}
