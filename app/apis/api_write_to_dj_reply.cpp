/*
 * Replies to a board text by leaving all but the address to the shared base class: getData goes
 * through sendReply for the raw response, getModel through sendReplyForResult for the converted
 * record.
 */
#include "app/apis/api_write_to_dj_reply.h"

#include "app/apis/manager_api.h"

QUrl APIWriteToDJReply::baseUrl() const
{
    return APIManager::writeToDJReplyUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIWriteToDJReply::getData(int ch, QString comment, QString dispName,
                                                                 QString parentName, QString parentTitle, int pid, int station, qint64 textID, QString userID, int userNo)
{
    // The argument order changes here: textID moves ahead of pid and station. All three are
    // integers, so a mix-up would compile and convert silently.
    co_return co_await sendReply(ch, comment, dispName, parentName, parentTitle, textID, pid, station, userID, userNo);
}

QCoro::Task<ModelRoziziReturn> APIWriteToDJReply::getModel(int ch, QString comment, QString dispName,
                                                           QString parentName, QString parentTitle, int pid, int station, qint64 textID, QString userID, int userNo)
{
    co_return co_await sendReplyForResult(ch, comment, dispName, parentName, parentTitle, textID, pid, station, userID,
                                          userNo);
}
