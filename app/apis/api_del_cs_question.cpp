/*
 * Deletes a question with one GET; getData returns the raw response and getModel turns it into a
 * record or an exception.
 */
#include "app/apis/api_del_cs_question.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIDelCSQuestion::baseUrl() const
{
    return APIManager::delCSQuestionUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIDelCSQuestion::getData(qint64 itemID, int userNo)
{
    QueryParams params{
        {QStringLiteral("userNo"), QString::number(userNo)},
        {QStringLiteral("itemID"), QString::number(itemID)},
        {QStringLiteral("protoVer"), QStringLiteral("2")},
    };
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}

// The object must outlive the returned task, because the tag and the timeout are read from it
// while the call runs.
QCoro::Task<ModelRoziziReturn> APIDelCSQuestion::getModel(qint64 itemID, int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(itemID, userNo);
    co_return apiforms::recordRequired(*this, response, nullptr, &ModelRoziziReturn::fromJson);
}
