#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_rozizi_return.h"

// Posts one chat line. talkType: 0 text only, 1 emoticon only (talkText ""), 2 both;
// whisper 1 for a secret line.
class APIWriteChat : public API<>
{
public:
    APIWriteChat()
        : API(QStringLiteral("APIWriteChat"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, int emoClass, int emoCode, int pid, QString talkText,
                                                  int talkType, int userNo, int whisper);
    // The result under the reply's "Result" object; throws APIRequestFailed when the call
    // failed and JsonTypeError when the reply has no such object.
    QCoro::Task<ModelRoziziReturn> getModel(int ch, int emoClass, int emoCode, int pid, QString talkText, int talkType,
                                            int userNo, int whisper);
};
