#pragma once

#include "app/apis/api_write_board_reply_base.h"

// Replies to a "to DJ" text; see APIWriteBoardReplyBase.
class APIWriteToDJReply : public APIWriteBoardReplyBase
{
public:
    APIWriteToDJReply()
        : APIWriteBoardReplyBase(QStringLiteral("APIWriteToDJReply"), QStringLiteral("textID"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, QString comment, QString dispName, QString parentName,
                                                  QString parentTitle, int pid, int station, qint64 textID, QString userID, int userNo);
    // Throws APIRequestFailed when the call failed; "SUC" when done.
    QCoro::Task<ModelRoziziReturn> getModel(int ch, QString comment, QString dispName, QString parentName,
                                            QString parentTitle, int pid, int station, qint64 textID, QString userID, int userNo);
};
