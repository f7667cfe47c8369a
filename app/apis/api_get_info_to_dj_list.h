#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_to_dj_text.h"

#include <QList>

// One page (from 1) of a programme's "to DJ" board; reqSongOnly 0 for every text, 1 for song
// requests only.
class APIGetInfoToDJList : public API<>
{
public:
    APIGetInfoToDJList()
        : API(QStringLiteral("APIGetInfoToDJList"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, int page, int pid, int reqSongOnly, int station);
    QCoro::Task<QList<ModelToDJText>> getList(int ch, int page, int pid, int reqSongOnly, int station);
};
