#pragma once

#include "app/apis/api_base.h"

// A start-up anomaly logged by the statistics server; each subclass logs on its own address.
// Sent without waiting through apireport::send; nobody reads the reply.
class APIIntroLogBase : public API<>
{
public:
    explicit APIIntroLogBase(QString tag)
        : API(std::move(tag))
    {
    }

    QCoro::Task<APIResponse<QJsonObject>> getData(int userNo);
};
