#include "app/models/model_prog_photo.h"

#include "app/models/model_json.h"

using namespace Qt::StringLiterals;

ModelProgPhoto ModelProgPhoto::fromJson(const QJsonObject &json)
{
    ModelProgPhoto photo;
    photo.photoID = jsonread::integer64(json, "photoID");
    photo.modDate = jsonread::text(json, "modDate");
    photo.title = jsonread::text(json, "title");
    photo.content = jsonread::text(json, "content");
    photo.writer = jsonread::text(json, "writer");
    photo.img = jsonread::text(json, "img");
    photo.thumb = jsonread::text(json, "thumb");
    photo.cntLike = jsonread::integer(json, "cntLike");
    photo.cntShare = jsonread::integer(json, "cntShare");
    photo.cntReply = jsonread::integer(json, "cntReply");
    return photo;
}

QJsonObject ModelProgPhoto::toJson() const
{
    return QJsonObject{
        {u"photoID"_s, photoID},
        {u"modDate"_s, modDate},
        {u"title"_s, title},
        {u"content"_s, content},
        {u"writer"_s, writer},
        {u"img"_s, img},
        {u"thumb"_s, thumb},
        {u"cntLike"_s, cntLike},
        {u"cntShare"_s, cntShare},
        {u"cntReply"_s, cntReply},
    };
}
