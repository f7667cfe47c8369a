#pragma once

#include "app/apis/api_get_info_from_dj_list_base.h"
#include "app/models/model_prog_notice.h"

#include <QList>

// The notices of a programme's "from DJ" board, in reply order.
class APIGetInfoFromDJNoticeList : public APIGetInfoFromDJListBase
{
public:
    APIGetInfoFromDJNoticeList()
        : APIGetInfoFromDJListBase(QStringLiteral("APIGetInfoFromDJNoticeList"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<QList<ModelProgNotice>> getList(int ch, int pid, int station);
};
