#pragma once

#include "app/apis/api_base.h"

#include <optional>

// Casts a vote in the live poll; a changed vote also names the previous choice. Nobody reads
// the reply.
class APISetInfoPollClick : public API<>
{
public:
    APISetInfoPollClick()
        : API(QStringLiteral("APISetInfoPollClick"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(qint64 pollID, int itemNo, std::optional<int> prevChoiceNo, int userNo);
};
