#pragma once

#include "app/models/model_json.h"

#include <QJsonObject>
#include <QString>

// One podcast episode. Its text form is part of the stored listened-podcast list, so its
// keys keep their order.
class ModelPodcastEpisode
{
public:
    qint64 itemID = 0;
    int itemOrder = 0;
    int pubDate = 0;
    int duration = 0;
    int cntLike = 0;
    int cntShare = 0;
    int cntReply = 0;
    QString regDate;
    QString itemTitle; // read from "itemTitle", else "title"
    QString subTitle;
    QString streamUrl; // what the player plays
    QString desc;
    int myLike = 0; // the requesting listener's like mark

    static ModelPodcastEpisode fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    OrderedJsonWriter toOrderedJson() const;

    bool operator==(const ModelPodcastEpisode &other) const = default;
};
