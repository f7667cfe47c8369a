/*
 * Sends a listener's reply to an event and converts the server's answer to a result record.
 * getData builds the query and awaits the raw response; getModel calls it and passes the response
 * on for conversion, where a failed call becomes an exception.
 */
#include "app/apis/api_write_vav_event_reply.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIWriteVavEventReply::baseUrl() const
{
    return APIManager::writeVAVEventReplyUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIWriteVavEventReply::getData(QString comment, QString dispName, qint64 eventID,
                                                                     QString userID, int userNo)
{
    QueryParams params{
        {QStringLiteral("userNo"), QString::number(userNo)},
        {QStringLiteral("eventID"), QString::number(eventID)},
        {QStringLiteral("comment"), comment},
        {QStringLiteral("userID"), userID},
        {QStringLiteral("dispName"), dispName},
        {QStringLiteral("protoVer"), QStringLiteral("2")},
    };
    // params is not read again, so it can be moved into the request; this needs it to be
    // non-const.
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}

QCoro::Task<ModelRoziziReturn> APIWriteVavEventReply::getModel(QString comment, QString dispName, qint64 eventID, QString userID,
                                                               int userNo)
{
    // The strings are given away here, so code added below must not read comment, dispName or
    // userID.
    const APIResponse<QJsonObject> response =
        co_await getData(std::move(comment), std::move(dispName), eventID, std::move(userID), userNo);
    co_return apiforms::recordRequired(*this, response, nullptr, &ModelRoziziReturn::fromJson);
}
