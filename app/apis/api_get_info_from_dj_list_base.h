#pragma once

#include "app/apis/api_base.h"

// A list of a programme's "from DJ" board: the notice and photo lists send the same request,
// each to its own address.
class APIGetInfoFromDJListBase : public API<>
{
public:
    explicit APIGetInfoFromDJListBase(QString tag)
        : API(std::move(tag))
    {
    }

    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, int pid, int station);
};
