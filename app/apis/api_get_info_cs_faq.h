#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_cs_question.h"

// The frequently asked questions of the customer-service centre. A failed call fails the
// operation (APIRequestFailed).
class APIGetInfoCSFAQ : public API<>
{
public:
    APIGetInfoCSFAQ()
        : API(QStringLiteral("APIGetInfoCSFAQ"))
    {
    }

    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData();
    QCoro::Task<QList<ModelCSQuestion>> getList();
};
