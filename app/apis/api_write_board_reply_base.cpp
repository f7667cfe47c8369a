/*
 * Sends a board reply for the derived endpoints, which supply the address and the name of the
 * item's field. sendReply builds the request and returns the raw reply; sendReplyForResult waits
 * for it and turns it into a record. The derived classes wrap these protected methods in public
 * ones.
 */
#include "app/apis/api_write_board_reply_base.h"

#include "app/apis/api_forms.h"

using namespace Qt::StringLiterals;

QCoro::Task<APIResponse<QJsonObject>> APIWriteBoardReplyBase::sendReply(int ch, QString comment, QString dispName,
                                                                        QString parentName, QString parentTitle, qint64 itemID, int pid, int station, QString userID, int userNo)
{
    // The item's field name comes from the constructor: with the key "photoID", itemID 42 is sent
    // as photoID=42.
    const QueryParams params{
        {u"station"_s, QString::number(station)},
        {u"ch"_s, QString::number(ch)},
        {u"pid"_s, QString::number(pid)},
        {u"userNo"_s, QString::number(userNo)},
        {m_itemKey, QString::number(itemID)},
        {u"comment"_s, comment},
        {u"userID"_s, userID},
        {u"dispName"_s, dispName},
        {u"protoVer"_s, u"2"_s},
        {u"parentName"_s, parentName},
        {u"parentTitle"_s, parentTitle},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<ModelRoziziReturn> APIWriteBoardReplyBase::sendReplyForResult(int ch, QString comment, QString dispName,
                                                                          QString parentName, QString parentTitle, qint64 itemID, int pid, int station, QString userID, int userNo)
{
    const APIResponse<QJsonObject> response =
        co_await sendReply(ch, comment, dispName, parentName, parentTitle, itemID, pid, station, userID, userNo);
    // This runs after the wait and uses the endpoint, so the endpoint must live until the task has
    // finished.
    co_return apiforms::recordRequired(*this, response, nullptr, &ModelRoziziReturn::fromJson);
}
