#pragma once

#include "app/apis/api_get_info_from_dj_list_base.h"
#include "app/models/model_prog_photo.h"

#include <QList>

// The photo posts of a programme's "from DJ" board, in reply order.
class APIGetInfoFromDJPhotoList : public APIGetInfoFromDJListBase
{
public:
    APIGetInfoFromDJPhotoList()
        : APIGetInfoFromDJListBase(QStringLiteral("APIGetInfoFromDJPhotoList"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<QList<ModelProgPhoto>> getList(int ch, int pid, int station);
};
