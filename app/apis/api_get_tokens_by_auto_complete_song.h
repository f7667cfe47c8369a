#pragma once

#include "app/apis/api_song_search_base.h"

// Songs that complete the typed word.
class APIGetTokensByAutoCompleteSong : public APISongSearchBase
{
public:
    APIGetTokensByAutoCompleteSong()
        : APISongSearchBase(QStringLiteral("APIGetTokensByAutoCompleteSong"))
    {
    }
    QUrl baseUrl() const override;
};
