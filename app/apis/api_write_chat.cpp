/*
 * Posts a chat line and reads the outcome. getData sends the fields and returns the raw reply, and
 * getModel checks that the call succeeded, then builds its record from the nested "Result" object.
 * This nesting is why getModel does not use recordRequired as other endpoints do.
 */
#include "app/apis/api_write_chat.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIWriteChat::baseUrl() const
{
    return APIManager::writeChatUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIWriteChat::getData(int ch, int emoClass, int emoCode, int pid,
                                                            QString talkText, int talkType, int userNo, int whisper)
{
    // The text and emoticon fields go out whatever talkType says, so the caller must keep them
    // consistent: an emoticon-only line still sends an empty talkText.
    const QueryParams params{
        {u"userNo"_s, QString::number(userNo)},
        {u"ch"_s, QString::number(ch)},
        {u"pid"_s, QString::number(pid)},
        {u"devType"_s, u"3"_s},
        {u"talkText"_s, talkText},
        {u"talkType"_s, QString::number(talkType)},
        {u"emoClass"_s, QString::number(emoClass)},
        {u"emoCode"_s, QString::number(emoCode)},
        {u"whisper"_s, QString::number(whisper)},
        {u"protoVer"_s, u"2"_s},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<ModelRoziziReturn> APIWriteChat::getModel(int ch, int emoClass, int emoCode, int pid, QString talkText,
                                                      int talkType, int userNo, int whisper)
{
    const APIResponse<QJsonObject> response =
        co_await getData(ch, emoClass, emoCode, pid, talkText, talkType, userNo, whisper);
    // The result is an object of its own; a reply without one is not a success.
    const QJsonValue result = apiforms::requireValue(*this, response).value("Result"_L1);
    // A missing "Result" arrives here as an undefined value, which ends in a JsonTypeError instead
    // of an empty record.
    co_return ModelUtils::modelCreater(result, &ModelRoziziReturn::fromJson);
}
