/*
 * Turns a link's decoded query parameters into a typed route message and formats that message as
 * text. Integers go through two helpers, so malformed input yields 0 rather than an error.
 */
#include "app/navigation/route_message.h"

#include "app/utils/logger.h"

namespace {

int readInt(const QMap<QString, QString> &map, const QString &key)
{
    // A missing key gives an empty string, which fails to parse like "12abc" or a number beyond
    // int: all read 0.
    bool ok = false;
    const int value = map.value(key).toInt(&ok, 10);
    return ok ? value : 0;
}

qint64 readInt64(const QMap<QString, QString> &map, const QString &key)
{
    bool ok = false;
    // Parsed as 64 bits: 3000000000 is kept here, while readInt would turn it into 0.
    const qint64 value = map.value(key).toLongLong(&ok, 10);
    return ok ? value : 0;
}

} // namespace

RouteMessage RouteMessage::fromJson(const QMap<QString, QString> &map)
{
    RouteMessage message;
    message.radioPlay = map.value(QStringLiteral("radioPlay")) == QLatin1String("true");
    message.toRadioLive = map.value(QStringLiteral("toRadioLive")) != QLatin1String("false");
    message.toRadioStart = map.value(QStringLiteral("toRadioStart")) != QLatin1String("false");
    message.programID = readInt(map, QStringLiteral("programID"));
    message.boardID = readInt64(map, QStringLiteral("boardID"));
    message.programHomeTap = readInt(map, QStringLiteral("programHomeTap"));
    message.redirect = map.value(QStringLiteral("redirect"));
    return message;
}

QString RouteMessage::toString() const
{
    // redirect is filled in last, since a "%5" inside it would otherwise be replaced by a later
    // arg().
    return QStringLiteral("RouteMessage{radioPlay: %1, toRadioLive: %2, toRadioStart: %3, programID: %4, boardID: %5, "
                          "programHomeTap: %6, redirect: %7}")
        .arg(boolText(radioPlay), boolText(toRadioLive), boolText(toRadioStart))
        .arg(programID)
        .arg(boardID)
        .arg(programHomeTap)
        .arg(redirect);
}
