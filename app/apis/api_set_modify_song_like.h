#pragma once

#include "app/apis/api_base.h"

// Switches the like of a song that already has a like record of the listener. The reply
// holds "RetVal" at its top level, "SUC" when done.
class APISetModifySongLike : public API<>
{
public:
    APISetModifySongLike()
        : API(QStringLiteral("APISetModifySongLike"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(qint64 songProgPK, int userNo);
};
