#pragma once

#include "app/apis/api_base.h"

// The latest chat lines of a programme, always forty of them, in the same reply form as
// APIInfoCacheChat.
class APIGetInfoChat : public API<>
{
public:
    APIGetInfoChat()
        : API(QStringLiteral("APIGetInfoChat"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, int pid, int station);
};
