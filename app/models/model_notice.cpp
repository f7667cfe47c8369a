#include "app/models/model_notice.h"

#include "app/models/model_json.h"

ModelNotice ModelNotice::fromJson(const QJsonObject &json)
{
    ModelNotice notice;
    notice.ch = jsonread::integer(json, "CH");
    notice.pid = jsonread::integer(json, "PID");
    notice.photoID = jsonread::integer64(json, "photoID");
    notice.changeTC = jsonread::text(json, "ChangeTC");
    return notice;
}

QJsonObject ModelNotice::toJson() const
{
    return QJsonObject{
        {QStringLiteral("CH"), ch},
        {QStringLiteral("PID"), pid},
        {QStringLiteral("photoID"), photoID},
        {QStringLiteral("ChangeTC"), changeTC},
    };
}
