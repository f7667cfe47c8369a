#pragma once

#include "app/models/model_json.h"

#include <QJsonObject>
#include <QString>

// One podcast programme. Its text form is part of the stored listened-podcast list, so
// its keys keep their order.
class ModelPodcastProgram
{
public:
    int progID = 0;
    int category = 0; // 0 오리지널, 1 시사, 2 음악, 3 크리스천; the programme list sets it
    QString progName;
    QString subTitle;
    int cntSubscribe = 0;
    int cntReply = 0;
    QString img;   // full address
    QString thumb; // full address
    QString desc;

    // Picture names without "http" anywhere in them are names on the podcast image server.
    static QString imageBase();
    static QString imageUrl(const QString &name);

    static ModelPodcastProgram fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    OrderedJsonWriter toOrderedJson() const;
    // One compact JSON object text of the nine keys in order.
    QString toString() const;

    bool operator==(const ModelPodcastProgram &other) const = default;
};
