#pragma once

#include "app/apis/api_write_board_reply_base.h"

// Replies to a "from DJ" photo; see APIWriteBoardReplyBase.
class APIWriteFromDJPhotoReply : public APIWriteBoardReplyBase
{
public:
    APIWriteFromDJPhotoReply()
        : APIWriteBoardReplyBase(QStringLiteral("APIWriteFromDJPhotoReply"), QStringLiteral("photoID"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, QString comment, QString dispName, QString parentName,
                                                  QString parentTitle, qint64 photoID, int pid, int station, QString userID, int userNo);
    // Throws APIRequestFailed when the call failed; "SUC" when done.
    QCoro::Task<ModelRoziziReturn> setReply(int ch, QString comment, QString dispName, QString parentName,
                                            QString parentTitle, qint64 photoID, int pid, int station, QString userID, int userNo);
};
