#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_program.h"

// One programme by its identifier.
class APIGetInfoProgramItem : public API<>
{
public:
    APIGetInfoProgramItem()
        : API(QStringLiteral("APIGetInfoProgramItem"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int progID);
    // The whole reply is the programme, read with its own channel and station. A failed
    // call fails (APIRequestFailed).
    QCoro::Task<ModelProgram> getItem(int progID);
};
