#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_my_attend.h"

// The listener's check-in counts over all programmes, for the my page.
class APIGetInfoAttendProgAll : public API<>
{
public:
    APIGetInfoAttendProgAll()
        : API(QStringLiteral("APIGetInfoAttendProgAll"))
    {
    }

    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int userNo);
    QCoro::Task<QList<ModelMyAttend>> getList(int userNo);
};
