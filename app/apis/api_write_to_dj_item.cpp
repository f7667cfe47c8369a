/*
 * Posts a text to a programme's board, or replaces one when the caller passes its textID. getModel
 * forwards its arguments to getData, which builds the query and awaits the response, and then
 * converts that response to a record.
 */
#include "app/apis/api_write_to_dj_item.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIWriteToDJItem::baseUrl() const
{
    return APIManager::writeToDJItemUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIWriteToDJItem::getData(int ch, QString comment, QString dispName, int pid,
                                                                QString reqSong, int station, std::optional<qint64> textID, int textType, QString title, QString userID, int userNo)
{
    QueryParams params{
        {u"station"_s, QString::number(station)},
        {u"ch"_s, QString::number(ch)},
        {u"pid"_s, QString::number(pid)},
        {u"userNo"_s, QString::number(userNo)},
        {u"textType"_s, QString::number(textType)},
        {u"title"_s, title},
        {u"comment"_s, comment},
        {u"reqSong"_s, reqSong},
        {u"userID"_s, userID},
        {u"dispName"_s, dispName},
        {u"protoVer"_s, u"2"_s},
    };
    // Without a textID the parameter is left out altogether, not sent empty or as 0; a textID of
    // 120 adds the value "120". This late append is why params is not const.
    if (textID)
        params.append({u"textID"_s, QString::number(*textID)});
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<ModelRoziziReturn> APIWriteToDJItem::getModel(int ch, QString comment, QString dispName, int pid,
                                                          QString reqSong, int station, std::optional<qint64> textID, int textType, QString title, QString userID, int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(ch, comment, dispName, pid, reqSong, station, textID,
                                                               textType, title, userID, userNo);
    // Unlike recordRequired, this form does not throw for a failed call. The caller has to look at
    // the result text before treating the text as written.
    co_return apiforms::recordOrEmptyObject(response, nullptr, &ModelRoziziReturn::fromJson);
}
