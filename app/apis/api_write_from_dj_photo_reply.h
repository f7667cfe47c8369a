#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_rozizi_return.h"

// Replies to a "from DJ" photo.
// userNo, userID and dispName are the signed-in listener's, as the caller gives them; parentName
// is the programme's name, parentTitle the photo's title.
class APIWriteFromDJPhotoReply : public API<>
{
public:
    APIWriteFromDJPhotoReply()
        : API(QStringLiteral("APIWriteFromDJPhotoReply"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, QString comment, QString dispName, QString parentName,
        QString parentTitle, int photoID, int pid, int station, QString userID, int userNo);
    // Throws APIRequestFailed when the call failed; "SUC" when done.
    QCoro::Task<ModelRoziziReturn> setReply(int ch, QString comment, QString dispName, QString parentName,
        QString parentTitle, int photoID, int pid, int station, QString userID, int userNo);
};
