/*
 * Supplies the completion address to the shared song search base.
 */
#include "app/apis/api_get_tokens_by_auto_complete_song.h"

#include "app/apis/manager_api.h"

QUrl APIGetTokensByAutoCompleteSong::baseUrl() const
{
    return APIManager::getTokensByAutoCompleteSongUrl();
}
