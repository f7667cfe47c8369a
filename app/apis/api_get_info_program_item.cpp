/*
 * Fetches one programme by its number: getItem awaits getData and parses the reply into a model.
 */
#include "app/apis/api_get_info_program_item.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIGetInfoProgramItem::baseUrl() const
{
    return APIManager::getInfoProgInfoItem();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoProgramItem::getData(int progID)
{
    QueryParams params{{QStringLiteral("progID"), QString::number(progID)}};
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 3);
}

QCoro::Task<ModelProgram> APIGetInfoProgramItem::getItem(int progID)
{
    const auto response = co_await getData(progID);
    // fromJson gets the object alone, with no channel or station as in the schedule request. The
    // return type has no empty state to signal a missing programme.
    co_return apiforms::recordRequired(*this, response, nullptr, [](const QJsonObject &o) { return ModelProgram::fromJson(o); });
}
