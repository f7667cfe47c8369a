#pragma once

#include "app/apis/api_base.h"

// A view count of one item on the statistics server; each subclass counts on its own
// address.
// Sent without waiting through apireport::send; nobody reads the reply.
class APIAddViewCountBase : public API<>
{
public:
    explicit APIAddViewCountBase(QString tag)
        : API(std::move(tag))
    {
    }

    QCoro::Task<APIResponse<QJsonObject>> getData(qint64 itemID);
};
