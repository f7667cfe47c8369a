#pragma once

#include "app/models/model_json.h"

#include <QJsonObject>
#include <QString>

// One advertisement of the advertising server: a banner or an intro image, video or audio.
// The kinds share their keys and differ only in how long they stay when the server names
// no time, hence one template with the default as its parameter.
template<int DefaultTime>
class ModelAdvertisement
{
public:
    qint64 adverID = 0; // sent back in the view and click reports
    QString title;
    QString adverURL;       // the picture, video or audio
    QString linkURL;        // opened on a click
    int time = DefaultTime; // seconds

    static ModelAdvertisement fromJson(const QJsonObject &json)
    {
        ModelAdvertisement ad;
        ad.adverID = jsonread::integer64(json, "AdverID");
        ad.title = jsonread::text(json, "TITLE");
        ad.adverURL = jsonread::text(json, "AdverURL");
        ad.linkURL = jsonread::text(json, "LinkURL");
        ad.time = jsonread::integer(json, "Time", DefaultTime);
        return ad;
    }

    QJsonObject toJson() const
    {
        return QJsonObject{
            {QStringLiteral("AdverID"), adverID},
            {QStringLiteral("TITLE"), title},
            {QStringLiteral("AdverURL"), adverURL},
            {QStringLiteral("LinkURL"), linkURL},
            {QStringLiteral("Time"), time},
        };
    }

    bool operator==(const ModelAdvertisement &other) const = default;
};
