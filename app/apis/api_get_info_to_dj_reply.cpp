/*
 * Asks for the replies to one text by its 64-bit identifier and parses them from "ToDJ_Reply".
 */
#include "app/apis/api_get_info_to_dj_reply.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIGetInfoToDJReply::baseUrl() const
{
    return APIManager::getInfoToDJReplyUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoToDJReply::getData(qint64 textID)
{
    const QueryParams params{
        {u"textID"_s, QString::number(textID)},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<QList<ModelReply>> APIGetInfoToDJReply::getList(qint64 textID)
{
    // The awaited response is handed straight to listOrEmpty, so a failed call and a text without
    // replies look the same.
    co_return apiforms::listOrEmpty(co_await getData(textID), "ToDJ_Reply", &ModelReply::fromJson);
}
