#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_rozizi_return.h"

// A reply to an item of a programme's board, a "to DJ" text or a "from DJ" photo: the two
// requests differ only in their address and in the name of the item's identifier.
// userNo, userID and dispName are the signed-in listener's, as the caller gives them;
// parentName is the programme's name, parentTitle the item's title.
class APIWriteBoardReplyBase : public API<>
{
protected:
    APIWriteBoardReplyBase(QString tag, QString itemKey)
        : API(std::move(tag))
        , m_itemKey(std::move(itemKey))
    {
    }

    QCoro::Task<APIResponse<QJsonObject>> sendReply(int ch, QString comment, QString dispName, QString parentName,
                                                    QString parentTitle, qint64 itemID, int pid, int station, QString userID, int userNo);
    // Throws APIRequestFailed when the call failed; "SUC" when done.
    QCoro::Task<ModelRoziziReturn> sendReplyForResult(int ch, QString comment, QString dispName, QString parentName,
                                                      QString parentTitle, qint64 itemID, int pid, int station, QString userID, int userNo);

private:
    QString m_itemKey;
};
