#pragma once

#include "app/apis/api_base.h"

// Reports one view (action 0) or click (action 1) of an advertisement. Callers do not
// wait for it and ignore its result.
class APIRegAdverAction : public API<>
{
public:
    APIRegAdverAction()
        : API(QStringLiteral("APIRegAdverAction"))
    {
    }
    QUrl baseUrl() const override;

    // userNo: the signed-in listener, 0 when nobody is.
    QCoro::Task<APIResponse<QJsonObject>> getData(int action, qint64 adverID, int userNo);
};
