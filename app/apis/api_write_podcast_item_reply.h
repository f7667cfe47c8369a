#pragma once

#include "app/apis/api_base.h"
#include "app/models/model_rozizi_return.h"

// Replies to a podcast episode.
// userNo, userID and dispName are the signed-in listener's, as the caller gives them; parentName
// is the programme's name, parentTitle the episode's title.
class APIWritePodcastItemReply : public API<>
{
public:
    APIWritePodcastItemReply()
        : API(QStringLiteral("APIWritePodcastItemReply"))
    {
    }
    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(QString comment, QString dispName, qint64 itemID, QString parentName,
                                                  QString parentTitle, int progID, QString userID, int userNo);
    // Throws APIRequestFailed when the call failed; "SUC" when done.
    QCoro::Task<ModelRoziziReturn> getModel(QString comment, QString dispName, qint64 itemID, QString parentName,
                                            QString parentTitle, int progID, QString userID, int userNo);
};
