/*
 * Deletes a board text with one GET, and getModel replaces a failed call with an empty record
 * instead of throwing.
 */
#include "app/apis/api_del_to_dj_item.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIDelToDJItem::baseUrl() const
{
    return APIManager::delToDJItemUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIDelToDJItem::getData(qint64 textID, int userNo)
{
    const QueryParams params{
        {u"userNo"_s, QString::number(userNo)},
        {u"textID"_s, QString::number(textID)},
        {u"protoVer"_s, u"2"_s},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<ModelRoziziReturn> APIDelToDJItem::getModel(qint64 textID, int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(textID, userNo);
    // The fallback covers timeouts, HTTP errors and unreadable bodies. Valid JSON that is not an
    // object still throws JsonKindError from the await above.
    co_return apiforms::recordOr(response, nullptr, &ModelRoziziReturn::fromJson, ModelRoziziReturn::empty());
}
