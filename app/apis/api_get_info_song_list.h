#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_rozizi_return.h"
#include "app/models/model_song.h"

#include <QList>

#include <optional>
#include <utility>

// The songs a programme played on one date.
class APIGetInfoSongList : public API<>
{
public:
    APIGetInfoSongList()
        : API(QStringLiteral("APIGetInfoSongList"))
    {
    }
    QUrl baseUrl() const override;

    using Models = std::pair<std::optional<ModelRoziziReturn>, QList<ModelSong>>;

    // fetchDate is "yyyy-MM-dd".
    QCoro::Task<APIResponse<QJsonObject>> getData(QString fetchDate, int pid, int userNo);
    // A failed call gives no result record and no songs. A reply without a "Result" object,
    // or with a "SongList" that is not a list of objects, throws JsonTypeError.
    QCoro::Task<Models> getModels(QString fetchDate, int pid, int userNo);
};
