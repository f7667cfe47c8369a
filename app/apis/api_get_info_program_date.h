#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_program.h"

#include <QList>

// A channel's schedule for one date.
class APIGetInfoProgramDate : public API<>
{
public:
    APIGetInfoProgramDate()
        : API(QStringLiteral("APIGetInfoProgramDate"))
    {
    }
    QUrl baseUrl() const override;

    // fetchDate: "yyyy-MM-dd", as the caller formats it.
    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, QString fetchDate, int station);
    // "ProgramList", each programme carrying the requested channel and station. A failed
    // call fails (APIRequestFailed); a reply without the list fails (JsonTypeError).
    QCoro::Task<QList<ModelProgram>> getList(int ch, QString fetchDate, int station);
};
