#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_song.h"

#include <QList>

// A song search of the song-request panel: the same request to the search engine or to the
// completion of a typed word, each at its own address.
class APISongSearchBase : public API<>
{
public:
    explicit APISongSearchBase(QString tag)
        : API(std::move(tag))
    {
    }

    QCoro::Task<APIResponse<QJsonObject>> getData(QString word);
    // Empty when the call failed or the reply holds no "Result".
    QCoro::Task<QList<ModelSong>> getList(QString word);
};
