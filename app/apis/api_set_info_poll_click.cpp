/*
 * Sends a vote as text fields, adding the previous choice only when the caller gives one.
 */
#include "app/apis/api_set_info_poll_click.h"

#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APISetInfoPollClick::baseUrl() const
{
    return APIManager::setInfoPollClickUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APISetInfoPollClick::getData(qint64 pollID, int itemNo,
                                                                   std::optional<int> prevChoiceNo, int userNo)
{
    QueryParams params{
        {u"poll_ID"_s, QString::number(pollID)},
        {u"itemNo"_s, QString::number(itemNo)},
        {u"userNo"_s, QString::number(userNo)},
    };
    // A first vote leaves the field out altogether. Changing from choice 2 to 4 sends itemNo=4 and
    // prevChoiceNo=2; a previous choice of 0 is sent too, since only presence is tested.
    if (prevChoiceNo)
        params.append({u"prevChoiceNo"_s, QString::number(*prevChoiceNo)});
    co_return co_await getResponse(getRequest(std::nullopt, params), 3);
}
