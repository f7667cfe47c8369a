/*
 * Fetches a channel's schedule for one day: getList awaits getData, takes "ProgramList" from the
 * reply and parses it together with the channel and station.
 */
#include "app/apis/api_get_info_program_date.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIGetInfoProgramDate::baseUrl() const
{
    return APIManager::getInfoProgramDateUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoProgramDate::getData(int ch, QString fetchDate, int station)
{
    // The date goes into the query just as it was given, so its format is up to the caller.
    QueryParams params{
        {QStringLiteral("station"), QString::number(station)},
        {QStringLiteral("ch"), QString::number(ch)},
        {QStringLiteral("fetchDate"), fetchDate},
    };
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 3);
}

QCoro::Task<QList<ModelProgram>> APIGetInfoProgramDate::getList(int ch, QString fetchDate, int station)
{
    const auto response = co_await getData(ch, fetchDate, station);
    // requireValue takes *this after the await, so the request object must outlive the task.
    co_return ModelProgram::listFromJson(apiforms::requireValue(*this, response).value(QStringLiteral("ProgramList")), ch,
                                         station);
}
