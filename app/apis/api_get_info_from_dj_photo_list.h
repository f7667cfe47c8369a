#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_prog_photo.h"

#include <QList>

// The photo posts of a programme's "from DJ" board.
class APIGetInfoFromDJPhotoList : public API<>
{
public:
    APIGetInfoFromDJPhotoList()
        : API(QStringLiteral("APIGetInfoFromDJPhotoList"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, int pid, int station);
    QCoro::Task<QList<ModelProgPhoto>> getList(int ch, int pid, int station);
};
