#pragma once

#include "app/apis/api_base.h"

// Records that the listener likes a song. The reply's "Result" object holds "RetVal": "SUC",
// "DUP" when a like record exists already (switch it with APISetModifySongLike), or a failure.
class APISetInfoSongFeel : public API<>
{
public:
    APISetInfoSongFeel()
        : API(QStringLiteral("APISetInfoSongFeel"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int PID, qint64 songID, qint64 songProgPK, QString songProgPKDate,
                                                  int userNo);
};
