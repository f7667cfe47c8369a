#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_rozizi_return.h"

#include <optional>

// Writes a text to a programme's "to DJ" board, or replaces the listener's text textID.
// textType 0 plain, 1 song request (reqSong the song's title), 2 secret. userNo is the
// signed-in listener's, as the caller gives it.
class APIWriteToDJItem : public API<>
{
public:
    APIWriteToDJItem()
        : API(QStringLiteral("APIWriteToDJItem"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, QString comment, QString dispName, int pid, QString reqSong,
                                                  int station, std::optional<qint64> textID, int textType, QString title, QString userID, int userNo);
    // A failed call gives the result with an empty result text.
    QCoro::Task<ModelRoziziReturn> getModel(int ch, QString comment, QString dispName, int pid, QString reqSong,
                                            int station, std::optional<qint64> textID, int textType, QString title, QString userID, int userNo);
};
