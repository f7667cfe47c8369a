#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_poll.h"

#include <QList>

// The polls of a programme's "from DJ" board, in reply order.
class APIGetInfoFromDJPollList : public API<>
{
public:
    APIGetInfoFromDJPollList()
        : API(QStringLiteral("APIGetInfoFromDJPollList"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, int pid);
    QCoro::Task<QList<ModelPoll>> getList(int ch, int pid);
};
