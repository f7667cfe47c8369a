#pragma once

#include "app/apis/api_base.h"

// Today's attendance check in a programme. The reply's "result" is "SUC" when this request
// made the check-in; any other result means the listener had already checked in today.
class APISetInfoAttend : public API<>
{
public:
    APISetInfoAttend()
        : API(QStringLiteral("APISetInfoAttend"))
    {
    }

    QUrl baseUrl() const override;

    QCoro::Task<APIResponse<QJsonObject>> getData(QString dispName, int gender, int pid, QString resiName, int resiZone,
                                                  QString userID, int userNo);
};
