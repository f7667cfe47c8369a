#include "app/models/model_podcast_episode.h"

using namespace Qt::StringLiterals;

ModelPodcastEpisode ModelPodcastEpisode::fromJson(const QJsonObject &json)
{
    ModelPodcastEpisode episode;
    episode.itemID = jsonread::integer64(json, "itemID");
    episode.itemOrder = jsonread::integer(json, "itemOrder");
    episode.pubDate = jsonread::integer(json, "pubDate");
    episode.duration = jsonread::integer(json, "duration");
    episode.cntLike = jsonread::integer(json, "cntLike");
    episode.cntShare = jsonread::integer(json, "cntShare");
    episode.cntReply = jsonread::integer(json, "cntReply");
    episode.regDate = jsonread::text(json, "regDate");
    episode.itemTitle = jsonread::textOf(json, {"itemTitle", "title"});
    episode.subTitle = jsonread::text(json, "subTitle");
    episode.streamUrl = jsonread::text(json, "streamUrl");
    episode.desc = jsonread::text(json, "desc");
    episode.myLike = jsonread::integer(json, "myLike");
    return episode;
}

OrderedJsonWriter ModelPodcastEpisode::toOrderedJson() const
{
    OrderedJsonWriter writer;
    writer.add(u"itemID"_s, itemID)
        .add(u"itemOrder"_s, itemOrder)
        .add(u"pubDate"_s, pubDate)
        .add(u"duration"_s, duration)
        .add(u"cntLike"_s, cntLike)
        .add(u"cntShare"_s, cntShare)
        .add(u"cntReply"_s, cntReply)
        .add(u"regDate"_s, regDate)
        .add(u"itemTitle"_s, itemTitle)
        .add(u"subTitle"_s, subTitle)
        .add(u"streamUrl"_s, streamUrl)
        .add(u"desc"_s, desc)
        .add(u"myLike"_s, myLike);
    return writer;
}

QJsonObject ModelPodcastEpisode::toJson() const
{
    return toOrderedJson().toObject();
}
