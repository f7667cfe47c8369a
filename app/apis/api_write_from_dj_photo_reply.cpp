#include "app/apis/api_write_from_dj_photo_reply.h"

#include "app/apis/api_forms.h"
#include "app/managers/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIWriteFromDJPhotoReply::baseUrl() const
{
    return APIManager::writeFromDJPhotoReplyUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIWriteFromDJPhotoReply::getData(int ch, QString comment, QString dispName,
    QString parentName, QString parentTitle, int photoID, int pid, int station, QString userID, int userNo)
{
    const QueryParams params{
        {u"station"_s, QString::number(station)},
        {u"ch"_s, QString::number(ch)},
        {u"pid"_s, QString::number(pid)},
        {u"userNo"_s, QString::number(userNo)},
        {u"photoID"_s, QString::number(photoID)},
        {u"comment"_s, comment},
        {u"userID"_s, userID},
        {u"dispName"_s, dispName},
        {u"protoVer"_s, u"2"_s},
        {u"parentName"_s, parentName},
        {u"parentTitle"_s, parentTitle},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<ModelRoziziReturn> APIWriteFromDJPhotoReply::setReply(int ch, QString comment, QString dispName,
    QString parentName, QString parentTitle, int photoID, int pid, int station, QString userID, int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(ch, comment, dispName, parentName, parentTitle, photoID,
        pid, station, userID, userNo);
    co_return apiforms::recordRequired(*this, response, nullptr, &ModelRoziziReturn::fromJson);
}

