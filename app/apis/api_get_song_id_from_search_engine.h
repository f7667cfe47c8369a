#pragma once

#include "app/apis/api_song_search_base.h"

// Songs the search engine finds for the typed word.
class APIGetSongIDFromSearchEngine : public APISongSearchBase
{
public:
    APIGetSongIDFromSearchEngine()
        : APISongSearchBase(QStringLiteral("APIGetSongIDFromSearchEngine"))
    {
    }
    QUrl baseUrl() const override;
};
