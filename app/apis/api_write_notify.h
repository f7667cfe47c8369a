#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_rozizi_return.h"

#include <optional>

// Reports another listener's content: a chat line, a text, a reply or a photo. userNo is the
// reporting listener's, as the caller gives it; on "SUC" the caller hides the reported
// listener locally. Every report operation throws APIRequestFailed when the call failed.
class APIWriteNotify : public API<>
{
public:
    APIWriteNotify()
        : API(QStringLiteral("APIWriteNotify"))
    {
    }
    QUrl baseUrl() const override;

    // codeWhere: where the content was (see the report operations); "ch" is sent empty
    // when no channel is given.
    QCoro::Task<APIResponse<QJsonObject>> getData(int codeWhere, int codeWhy, qint64 pid, QString problemText,
                                                  int suspectUserNo, int userNo, std::optional<int> ch = std::nullopt);

    QCoro::Task<ModelRoziziReturn> notifyChat(int ch, int codeWhy, qint64 pid, QString problemText, int suspectUserNo, int userNo);
    QCoro::Task<ModelRoziziReturn> notifyFromDjPhoto(int ch, int codeWhy, qint64 pid, QString problemText, int suspectUserNo,
                                                     int userNo);
    QCoro::Task<ModelRoziziReturn> notifyToDjText(int ch, int codeWhy, qint64 pid, QString problemText, int suspectUserNo,
                                                  int userNo);
    QCoro::Task<ModelRoziziReturn> notifyToDjReply(int ch, int codeWhy, qint64 pid, QString problemText, int suspectUserNo,
                                                   int userNo);
    QCoro::Task<ModelRoziziReturn> notifyPodcastProgReply(int ch, int codeWhy, qint64 pid, QString problemText,
                                                          int suspectUserNo, int userNo);
    QCoro::Task<ModelRoziziReturn> notifyPodcastItemReply(int ch, int codeWhy, qint64 pid, QString problemText,
                                                          int suspectUserNo, int userNo);
    // An event reply: no channel, and the event's identifier as pid.
    QCoro::Task<ModelRoziziReturn> notifyEventItemReply(int codeWhy, qint64 pid, QString problemText, int suspectUserNo,
                                                        int userNo);

private:
    QCoro::Task<ModelRoziziReturn> report(int codeWhere, std::optional<int> ch, int codeWhy, qint64 pid, QString problemText,
                                          int suspectUserNo, int userNo);
};
