#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_cs_question.h"

// The usage tips of the customer-service centre. A failed call fails the operation
// (APIRequestFailed).
class APIGetCSTipsList : public API<>
{
public:
    APIGetCSTipsList()
        : API(QStringLiteral("APIGetCSTipsList"))
    {
    }

    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData();
    QCoro::Task<QList<ModelCSQuestion>> getList();
};
