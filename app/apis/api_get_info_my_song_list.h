#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_song.h"

#include <QList>

#include <optional>

// The songs the listener likes, at most fifty.
class APIGetInfoMySongList : public API<>
{
public:
    APIGetInfoMySongList()
        : API(QStringLiteral("APIGetInfoMySongList"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int userNo);
    QCoro::Task<QList<ModelSong>> getList(int userNo);
    // None when the request failed (no reply, an HTTP error, an unreadable body).
    QCoro::Task<std::optional<QList<ModelSong>>> getListIfAnswered(int userNo);
};
