#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_prog_notice.h"

#include <QList>

// The notices of a programme's "from DJ" board.
class APIGetInfoFromDJNoticeList : public API<>
{
public:
    APIGetInfoFromDJNoticeList()
        : API(QStringLiteral("APIGetInfoFromDJNoticeList"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, int pid, int station);
    QCoro::Task<QList<ModelProgNotice>> getList(int ch, int pid, int station);
};
