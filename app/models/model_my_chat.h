#pragma once

#include "app/models/model_fields.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// A chat line sent from this machine. Kept only on the machine: toString is the text stored
// for it (newest first) and reads back with fromJson after JSON decoding.
class ModelMyChat
{
public:
    qint64 textID = 0; // 0 for a line sent from this machine
    int textType = 0;  // 0 text only, 1 emoticon only, 2 text with emoticon
    int station = 0;
    int ch = 0;
    int progID = 0;
    QString progName;
    QString regDate; // Korea's time of sending, "yyyy-MM-dd 오전 h:mm" ("오후" from noon)
    QString content;
    QString reqSong; // "" for chat lines
    QString userID;  // "" when not signed in
    QString dispName;
    int blocked = 0;
    // The emoji picture sent with the line (0 and 0: none). Written after the other keys and
    // only for a line that had one, so that an emoji-only line, whose content is empty,
    // still shows what was sent; a line stored without them reads as one without a picture.
    int emoClass = 0;
    int emoCode = 0;

    static ModelMyChat fromJson(const QJsonObject &json);
    ModelFields fields() const;
    QJsonObject toJson() const { return modelfields::toObject(fields()); }
    // One line of real JSON with the keys in order: {"textID": 0, "textType": 0, ...}.
    QString toString() const { return modelfields::toOneLineText(fields()); }

    ModelMyChat copyWith(const QString &newContent) const;

    // The stamp of a line sent at moment, on Korea's clock whatever the machine's time zone.
    static QString stampFor(const QDateTime &moment);
    // The moment a stamp stands for, read on Korea's clock (which has no daylight-saving gap
    // for a stamp to fall into); none when it cannot be read.
    static std::optional<QDateTime> momentOf(const QString &stamp);

    bool operator==(const ModelMyChat &) const = default;
};
