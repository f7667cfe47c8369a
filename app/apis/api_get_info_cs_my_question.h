#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_cs_question.h"

// The listener's own one-to-one questions with their answers. A failed call fails the
// operation (APIRequestFailed).
class APIGetInfoCSMyQuestion : public API<>
{
public:
    APIGetInfoCSMyQuestion()
        : API(QStringLiteral("APIGetInfoCSMyQuestion"))
    {
    }

    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int userNo);
    QCoro::Task<QList<ModelCSQuestion>> getList(int userNo);
};
