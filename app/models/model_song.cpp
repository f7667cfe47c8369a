/*
 * Reads a song from replies that spell some keys differently and writes it back under one set of
 * names, with the address under both "linkURL" and "Link".
 */
#include "app/models/model_song.h"

#include "app/models/model_json.h"

ModelSong ModelSong::fromJson(const QJsonObject &json)
{
    ModelSong song;
    song.order = jsonread::integer(json, "Order");
    song.songProgPK = jsonread::integer64(json, "SongProgPK");
    song.songID = jsonread::text(json, "SongID");
    song.artist = jsonread::text(json, "Artist");
    // JSON keys are case-sensitive, so each spelling has to be named.
    song.title = jsonread::textOf(json, {"Title", "TITLE"});
    song.likeCnt = jsonread::integer(json, "likeCnt");
    song.linkURL = jsonread::textOf(json, {"Link", "linkURL"});
    song.image = jsonread::text(json, "Image");
    song.alterTitle = jsonread::textOf(json, {"AlterTitle", "alterTitle"});
    song.startTime = jsonread::text(json, "StartTime");
    song.regDate = jsonread::text(json, "RegDate");
    // Must follow the read of linkURL. The copy is made once: changing linkURL later leaves link
    // as it was, and operator== compares both.
    song.link = song.linkURL;
    song.myLike = jsonread::integer(json, "myLike");
    return song;
}

// Every key written is one that fromJson accepts, so a song read from "TITLE" goes out as "Title"
// and can still be read back.
QJsonObject ModelSong::toJson() const
{
    return QJsonObject{
        {QStringLiteral("Order"), order},
        {QStringLiteral("SongProgPK"), songProgPK},
        {QStringLiteral("SongID"), songID},
        {QStringLiteral("Artist"), artist},
        {QStringLiteral("Title"), title},
        {QStringLiteral("likeCnt"), likeCnt},
        {QStringLiteral("linkURL"), linkURL},
        {QStringLiteral("Image"), image},
        {QStringLiteral("alterTitle"), alterTitle},
        {QStringLiteral("StartTime"), startTime},
        {QStringLiteral("RegDate"), regDate},
        {QStringLiteral("Link"), link},
        {QStringLiteral("myLike"), myLike},
    };
}
