/*
 * Sends a listener's reply to a podcast programme rather than to one episode, so the query carries
 * progID but no itemID or parentTitle. getData builds the query and yields the raw response;
 * getModel awaits it and converts it to a ModelRoziziReturn.
 */
#include "app/apis/api_write_podcast_prog_reply.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIWritePodcastProgReply::baseUrl() const
{
    return APIManager::writePodcastProgReplyUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIWritePodcastProgReply::getData(QString comment, QString dispName,
                                                                        QString parentName, int progID, QString userID, int userNo)
{
    const QueryParams params{
        {u"userNo"_s, QString::number(userNo)},
        {u"protoVer"_s, u"2"_s},
        {u"progID"_s, QString::number(progID)},
        {u"comment"_s, comment},
        {u"userID"_s, userID},
        {u"dispName"_s, dispName},
        {u"parentName"_s, parentName},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<ModelRoziziReturn> APIWritePodcastProgReply::getModel(QString comment, QString dispName, QString parentName,
                                                                  int progID, QString userID, int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(comment, dispName, parentName, progID, userID, userNo);
    // recordRequired turns a failed call into an APIRequestFailed exception, so callers of
    // getModel must be ready to catch it; getData does not go through this step.
    co_return apiforms::recordRequired(*this, response, nullptr, &ModelRoziziReturn::fromJson);
}
