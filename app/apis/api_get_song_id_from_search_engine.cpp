/*
 * Supplies the search engine's address to the shared song search base.
 */
#include "app/apis/api_get_song_id_from_search_engine.h"

#include "app/apis/manager_api.h"

QUrl APIGetSongIDFromSearchEngine::baseUrl() const
{
    return APIManager::getSongIDFromSearchEngineUrl();
}
