/*
 * Sends the objection text with the channel, programme and listener it concerns; getModel turns
 * getData's raw reply into a record.
 */
#include "app/apis/api_write_appeal.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIWriteAppeal::baseUrl() const
{
    return APIManager::writeAppealUrl();
}

// ch, pid and userNo are all int, with the text between the first two, so check the order at each
// call.
QCoro::Task<APIResponse<QJsonObject>> APIWriteAppeal::getData(int ch, QString objectionText, int pid, int userNo)
{
    const QueryParams params{
        {u"userNo"_s, QString::number(userNo)},
        {u"ch"_s, QString::number(ch)},
        {u"pid"_s, QString::number(pid)},
        {u"objectionText"_s, objectionText},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<ModelRoziziReturn> APIWriteAppeal::getModel(int ch, QString objectionText, int pid, int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(ch, objectionText, pid, userNo);
    // Throws on a failed call, so a returned record means that a reply arrived, not that the
    // objection was accepted.
    co_return apiforms::recordRequired(*this, response, nullptr, &ModelRoziziReturn::fromJson);
}
