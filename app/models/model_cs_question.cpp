#include "app/models/model_cs_question.h"

#include "app/models/model_json.h"
#include "app/models/model_utils.h"

ModelCSQuestion ModelCSQuestion::fromJson(const QJsonObject &json)
{
    ModelCSQuestion r;
    // A path from the server gets the event image folder in front; a full address stays.
    if (const auto image = jsonread::optionalText(json, "img"))
        r.img = ModelUtils::roziziImageEventUrlParser(*image);
    r.itemID = jsonread::integer64(json, "itemID");
    r.askType = jsonread::integer(json, "askType");
    r.csStatus = jsonread::integer(json, "csStatus");
    r.modDate = jsonread::text(json, "modDate");
    r.regDate = jsonread::text(json, "regDate");
    r.title = jsonread::text(json, "title");
    r.question = jsonread::text(json, "question");
    r.answer = jsonread::text(json, "answer");
    return r;
}

ModelFields ModelCSQuestion::fields() const
{
    // No image is written as null: an empty text would read back as the image folder's address.
    const QJsonValue image = img.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(img);
    // clang-format off
    return {{QStringLiteral("itemID"), itemID},     {QStringLiteral("askType"), askType}, {QStringLiteral("csStatus"), csStatus},
            {QStringLiteral("modDate"), modDate},   {QStringLiteral("regDate"), regDate}, {QStringLiteral("title"), title},
            {QStringLiteral("question"), question}, {QStringLiteral("answer"), answer},   {QStringLiteral("img"), image}};
    // clang-format on
}
