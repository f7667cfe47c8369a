#include "app/apis/api_write_to_dj_reply.h"

#include "app/apis/api_forms.h"
#include "app/managers/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIWriteToDJReply::baseUrl() const
{
    return APIManager::writeToDJReplyUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIWriteToDJReply::getData(int ch, QString comment, QString dispName,
    QString parentName, QString parentTitle, int pid, int station, int textID, QString userID, int userNo)
{
    const QueryParams params{
        {u"station"_s, QString::number(station)},
        {u"ch"_s, QString::number(ch)},
        {u"pid"_s, QString::number(pid)},
        {u"userNo"_s, QString::number(userNo)},
        {u"textID"_s, QString::number(textID)},
        {u"comment"_s, comment},
        {u"userID"_s, userID},
        {u"dispName"_s, dispName},
        {u"protoVer"_s, u"2"_s},
        {u"parentName"_s, parentName},
        {u"parentTitle"_s, parentTitle},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<ModelRoziziReturn> APIWriteToDJReply::getModel(int ch, QString comment, QString dispName,
    QString parentName, QString parentTitle, int pid, int station, int textID, QString userID, int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(ch, comment, dispName, parentName, parentTitle, pid,
        station, textID, userID, userNo);
    co_return apiforms::recordRequired(*this, response, nullptr, &ModelRoziziReturn::fromJson);
}

