/*
 * Declares a request built on API<> that gives either the raw JSON reply or, one step further, the
 * model parsed from it.
 */
#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_attend_my_rank.h"

#include <optional>

// The listener's own standing in one programme's attendance ranking.
class APIGetInfoAttendMyCnt : public API<>
{
public:
    APIGetInfoAttendMyCnt()
        : API(QStringLiteral("APIGetInfoAttendMyCnt"))
    {
    }

    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int pid, int userNo);
    // The optional can be empty, so test it before reading the model.
    QCoro::Task<std::optional<ModelAttendMyRank>> getModels(int pid, int userNo);
};
