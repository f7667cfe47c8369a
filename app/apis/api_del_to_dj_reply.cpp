/*
 * Deletes a reply to a board text with one GET that carries the ids of both; getModel turns the
 * response into a record.
 */
#include "app/apis/api_del_to_dj_reply.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIDelToDJReply::baseUrl() const
{
    return APIManager::delToDJReplyUrl();
}

// textID and replyID share a type, so their order at the call is the caller's responsibility.
QCoro::Task<APIResponse<QJsonObject>> APIDelToDJReply::getData(qint64 textID, qint64 replyID, int userNo)
{
    const QueryParams params{
        {u"userNo"_s, QString::number(userNo)},
        {u"textID"_s, QString::number(textID)},
        {u"replyID"_s, QString::number(replyID)},
        {u"protoVer"_s, u"2"_s},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<ModelRoziziReturn> APIDelToDJReply::getModel(qint64 textID, qint64 replyID, int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(textID, replyID, userNo);
    // Unlike the deletion of a text, a failed call throws here and yields no empty record.
    co_return apiforms::recordRequired(*this, response, nullptr, &ModelRoziziReturn::fromJson);
}
