/*
 * Declares a request keyed by programme number alone, with the raw reply from getData and the
 * parsed ranking entries from getModels.
 */
#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_attend_user_rank.h"

// The top 100 of one programme's attendance ranking.
class APIGetInfoAttendTop100 : public API<>
{
public:
    APIGetInfoAttendTop100()
        : API(QStringLiteral("APIGetInfoAttendTop100"))
    {
    }

    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int pid);
    QCoro::Task<QList<ModelAttendUserRank>> getModels(int pid);
};
