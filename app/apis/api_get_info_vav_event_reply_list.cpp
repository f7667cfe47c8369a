/*
 * Fetches one page of an event's replies; getData sends the identifier and page number, and
 * getList parses "Event_Reply".
 */
#include "app/apis/api_get_info_vav_event_reply_list.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIGetInfoVAVEventReplyList::baseUrl() const
{
    return APIManager::getInfoVAVEventReplyUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoVAVEventReplyList::getData(qint64 eventID, int page)
{
    QueryParams params{
        {QStringLiteral("eventID"), QString::number(eventID)},
        {QStringLiteral("page"), QString::number(page)},
    };
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}

QCoro::Task<QList<ModelVavEventReply>> APIGetInfoVAVEventReplyList::getList(qint64 eventID, int page)
{
    const APIResponse<QJsonObject> response = co_await getData(eventID, page);
    // A failed call gives an empty list just as a page without replies does; use getData where the
    // success flag matters.
    co_return apiforms::listOrEmpty(response, "Event_Reply", &ModelVavEventReply::fromJson);
}
