#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_rozizi_return.h"

// Replies to a "to DJ" text.
// userNo, userID and dispName are the signed-in listener's, as the caller gives them; parentName
// is the programme's name, parentTitle the text's title.
class APIWriteToDJReply : public API<>
{
public:
    APIWriteToDJReply()
        : API(QStringLiteral("APIWriteToDJReply"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, QString comment, QString dispName, QString parentName,
        QString parentTitle, int pid, int station, int textID, QString userID, int userNo);
    // Throws APIRequestFailed when the call failed; "SUC" when done.
    QCoro::Task<ModelRoziziReturn> getModel(int ch, QString comment, QString dispName, QString parentName,
        QString parentTitle, int pid, int station, int textID, QString userID, int userNo);
};
