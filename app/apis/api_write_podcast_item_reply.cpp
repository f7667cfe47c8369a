/*
 * Sends a listener's reply to a podcast episode and turns the server's JSON answer into a result
 * record. getModel runs getData, which builds the query and awaits the response, and then has
 * apiforms convert it. getData alone hands back the raw response, with no check on it here.
 */
#include "app/apis/api_write_podcast_item_reply.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIWritePodcastItemReply::baseUrl() const
{
    return APIManager::writePodcastItemReplyUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIWritePodcastItemReply::getData(QString comment, QString dispName, qint64 itemID,
                                                                        QString parentName, QString parentTitle, int progID, QString userID, int userNo)
{
    const QueryParams params{
        {u"userNo"_s, QString::number(userNo)},
        {u"protoVer"_s, u"2"_s},
        {u"progID"_s, QString::number(progID)},
        {u"itemID"_s, QString::number(itemID)},
        {u"comment"_s, comment},
        {u"userID"_s, userID},
        {u"dispName"_s, dispName},
        {u"parentName"_s, parentName},
        {u"parentTitle"_s, parentTitle},
    };
    // The request is a temporary of this full expression, so it lives until the awaited response
    // has arrived.
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<ModelRoziziReturn> APIWritePodcastItemReply::getModel(QString comment, QString dispName, qint64 itemID,
                                                                  QString parentName, QString parentTitle, int progID, QString userID, int userNo)
{
    // comment and dispName, like parentName and parentTitle, are neighbours of the same type: a
    // swapped pair would still compile, so keep getData's order.
    const APIResponse<QJsonObject> response = co_await getData(comment, dispName, itemID, parentName, parentTitle,
                                                               progID, userID, userNo);
    co_return apiforms::recordRequired(*this, response, nullptr, &ModelRoziziReturn::fromJson);
}
