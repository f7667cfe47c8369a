#include "app/models/model_prog_notice.h"

#include "app/models/model_json.h"

using namespace Qt::StringLiterals;

ModelProgNotice ModelProgNotice::fromJson(const QJsonObject &json)
{
    ModelProgNotice notice;
    notice.noticeID = jsonread::integer64(json, "noticeID");
    notice.regDate = jsonread::text(json, "regDate");
    notice.title = jsonread::text(json, "title");
    notice.content = jsonread::text(json, "content");
    notice.writer = jsonread::text(json, "writer");
    return notice;
}

QJsonObject ModelProgNotice::toJson() const
{
    return QJsonObject{
        {u"noticeID"_s, noticeID},
        {u"regDate"_s, regDate},
        {u"title"_s, title},
        {u"content"_s, content},
        {u"writer"_s, writer},
    };
}
