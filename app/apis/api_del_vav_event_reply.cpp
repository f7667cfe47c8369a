/*
 * Deletes a reply under an event with one GET; getData gives the raw response, and getModel
 * insists on a successful one.
 */
#include "app/apis/api_del_vav_event_reply.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIDelVAVEventReply::baseUrl() const
{
    return APIManager::delVAVEventReplyUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIDelVAVEventReply::getData(qint64 eventID, qint64 replyID, int userNo)
{
    QueryParams params{
        {QStringLiteral("userNo"), QString::number(userNo)},
        {QStringLiteral("eventID"), QString::number(eventID)},
        {QStringLiteral("replyID"), QString::number(replyID)},
        {QStringLiteral("protoVer"), QStringLiteral("2")},
    };
    // The parameters are moved because this local list is not used again; the optional headers are
    // left unset.
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}

QCoro::Task<ModelRoziziReturn> APIDelVAVEventReply::getModel(qint64 eventID, qint64 replyID, int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(eventID, replyID, userNo);
    // The record comes from the whole reply, and a failed call throws before fromJson runs.
    co_return apiforms::recordRequired(*this, response, nullptr, &ModelRoziziReturn::fromJson);
}
