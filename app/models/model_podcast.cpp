#include "app/models/model_podcast.h"

#include "app/models/model_utils.h"
#include "app/utils/logger.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

const QString kTag = u"ModelPodcast"_s;

ModelPodcastProgram readProgram(const QJsonObject &json)
{
    const QJsonValue progInfo = json.value("progInfo"_L1);
    if (jsonread::isMissing(progInfo))
        return ModelPodcastProgram::fromJson(json);
    const QJsonArray list = jsonread::toArray(progInfo, u"progInfo"_s);
    if (list.isEmpty())
        throw JsonTypeError(u"JSON type error: \"progInfo\" is an empty list, expected a programme"_s);
    return ModelUtils::modelCreater(list.first(), &ModelPodcastProgram::fromJson);
}

QList<ModelPodcastEpisode> readEpisodes(const QJsonObject &json)
{
    const QJsonValue itemList = json.value("itemList"_L1);
    if (!jsonread::isMissing(itemList))
        return ModelUtils::modelListCreater(itemList, &ModelPodcastEpisode::fromJson);
    if (jsonread::integer(json, "itemID") != 0)
        return {ModelPodcastEpisode::fromJson(json)};
    return {};
}

QByteArray intOrNull(const std::optional<int> &value)
{
    return value ? QByteArray::number(*value) : QByteArrayLiteral("null");
}

} // namespace

ModelPodcast ModelPodcast::fromJson(const QJsonObject &json)
{
    ModelPodcast podcast;
    podcast.progInfo = readProgram(json);
    podcast.itemList = readEpisodes(json);
    podcast.totalPage = jsonread::optionalInt(json, "TotalPage");
    podcast.savedTime = jsonread::optionalInt(json, "savedTime");
    podcast.playbackTime = jsonread::optionalInt(json, "playbackTime");
    // Carried by the server's lists but not kept; they must still be integers.
    for (const char *key : {"TotalRecord", "bannerID", "bannerType", "recommendID", "recommendType"})
        jsonread::optionalInteger(json, key);
    return podcast;
}

ModelPodcast ModelPodcast::fromSinglePodcastItem(const ModelPodcastProgram &program, const ModelPodcastEpisode &episode)
{
    ModelPodcast podcast;
    podcast.progInfo = program;
    podcast.itemList = {episode};
    return podcast;
}

std::optional<QString> ModelPodcast::toString() const
{
    if (itemList.isEmpty()) {
        Logger::warning(kTag, u"a podcast without an episode is not stored: progID "_s + QString::number(progInfo.progID));
        return std::nullopt;
    }
    // The stored form: a blank after each colon and each comma between members; the
    // programme and the episode as compact one-element lists.
    const auto key = [](const QString &name) { return OrderedJsonWriter::encodeValue(name) + ": "; };
    QByteArray out = "{";
    out += key(u"progInfo"_s) + '[' + progInfo.toOrderedJson().toJson() + "], ";
    out += key(u"itemList"_s) + '[' + itemList.first().toOrderedJson().toJson() + "], ";
    out += key(u"savedTime"_s) + intOrNull(savedTime) + ", ";
    out += key(u"playbackTime"_s) + intOrNull(playbackTime) + '}';
    return QString::fromUtf8(out);
}

std::optional<ModelPodcast> ModelPodcast::fromStoredText(const QString &text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonTypeError(u"a stored podcast is not JSON: "_s + error.errorString());
    if (!document.isObject())
        throw JsonTypeError(u"a stored podcast is not a JSON object"_s);
    ModelPodcast podcast = fromJson(document.object());
    if (podcast.itemList.isEmpty()) {
        Logger::warning(kTag,
                        u"a stored podcast without an episode is skipped: progID "_s + QString::number(podcast.progInfo.progID));
        return std::nullopt;
    }
    return podcast;
}
