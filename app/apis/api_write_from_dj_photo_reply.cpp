/*
 * Opens the shared board reply to callers for photos, adding only the address and public names.
 * getData gives the raw reply and setReply the record; both pass their arguments straight to the
 * base class.
 */
#include "app/apis/api_write_from_dj_photo_reply.h"

#include "app/apis/manager_api.h"

QUrl APIWriteFromDJPhotoReply::baseUrl() const
{
    return APIManager::writeFromDJPhotoReplyUrl();
}

// photoID takes the place of the base's itemID and is sent under the key "photoID" that the
// constructor chose.
QCoro::Task<APIResponse<QJsonObject>> APIWriteFromDJPhotoReply::getData(int ch, QString comment, QString dispName,
                                                                        QString parentName, QString parentTitle, qint64 photoID, int pid, int station, QString userID, int userNo)
{
    co_return co_await sendReply(ch, comment, dispName, parentName, parentTitle, photoID, pid, station, userID, userNo);
}

QCoro::Task<ModelRoziziReturn> APIWriteFromDJPhotoReply::setReply(int ch, QString comment, QString dispName,
                                                                  QString parentName, QString parentTitle, qint64 photoID, int pid, int station, QString userID, int userNo)
{
    // Keep pid before station: both are int, so the compiler won't notice a swap.
    co_return co_await sendReplyForResult(ch, comment, dispName, parentName, parentTitle, photoID, pid, station, userID,
                                          userNo);
}
