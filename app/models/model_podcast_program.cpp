#include "app/models/model_podcast_program.h"

#include "platform/app_config.h"

using namespace Qt::StringLiterals;

namespace {

QString readPicture(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (jsonread::isMissing(value))
        return {};
    // A present empty name is completed too and becomes the bare image folder.
    return ModelPodcastProgram::imageUrl(jsonread::toText(value, QLatin1String(key)));
}

int categoryOf(const QJsonObject &json)
{
    const QJsonValue category = json.value("category"_L1);
    if (!jsonread::isMissing(category))
        return jsonread::toInt(category, u"category"_s);
    const QJsonValue progID = json.value("progID"_L1);
    if (jsonread::isMissing(progID))
        return 0;
    const qint64 digit = (jsonread::toInteger(progID, u"progID"_s) / 1000) % 10;
    return static_cast<int>(digit < 0 ? digit + 10 : digit);
}

} // namespace

QString ModelPodcastProgram::imageBase()
{
    return platform::AppConfig::join(platform::config().podcastImageHost, u"/img/"_s).toString(QUrl::FullyEncoded);
}

QString ModelPodcastProgram::imageUrl(const QString &name)
{
    if (name.contains("http"_L1))
        return name;
    return imageBase() + name;
}

ModelPodcastProgram ModelPodcastProgram::fromJson(const QJsonObject &json)
{
    ModelPodcastProgram program;
    program.thumb = readPicture(json, "thumb");
    program.img = readPicture(json, "img");
    if (program.thumb.isEmpty() && !program.img.isEmpty())
        program.thumb = program.img;
    else if (program.img.isEmpty() && !program.thumb.isEmpty())
        program.img = program.thumb;

    program.category = categoryOf(json);
    program.progID = jsonread::integer(json, "progID");
    program.progName = jsonread::text(json, "progName");
    program.subTitle = jsonread::text(json, "subTitle");
    program.cntSubscribe = jsonread::integer(json, "cntSubscribe");
    program.cntReply = jsonread::integer(json, "cntReply");
    program.desc = jsonread::text(json, "desc");
    return program;
}

OrderedJsonWriter ModelPodcastProgram::toOrderedJson() const
{
    OrderedJsonWriter writer;
    writer.add(u"progID"_s, progID)
        .add(u"category"_s, category)
        .add(u"progName"_s, progName)
        .add(u"subTitle"_s, subTitle)
        .add(u"cntSubscribe"_s, cntSubscribe)
        .add(u"cntReply"_s, cntReply)
        .add(u"img"_s, img)
        .add(u"thumb"_s, thumb)
        .add(u"desc"_s, desc);
    return writer;
}

QJsonObject ModelPodcastProgram::toJson() const
{
    return toOrderedJson().toObject();
}

QString ModelPodcastProgram::toString() const
{
    return toOrderedJson().toText();
}
