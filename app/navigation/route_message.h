#pragma once

#include <QMap>
#include <QMetaType>
#include <QString>

// The argument a named route receives, read from a link's query. The programme home reads
// programID, the board tabs boardID; the other fields are carried along redirects.
struct RouteMessage
{
    bool radioPlay = false;
    bool toRadioLive = true;
    bool toRadioStart = true;
    int programID = 0;
    qint64 boardID = 0; // the entry's id
    int programHomeTap = 0;
    QString redirect;

    // From decoded query parameters. A boolean is read only from its exact text ("true" for
    // radioPlay, "false" for the other two); an integer that is missing or not a number
    // reads 0; redirect is taken as it stands.
    static RouteMessage fromJson(const QMap<QString, QString> &map);

    QString toString() const;

    bool operator==(const RouteMessage &other) const = default;
};

Q_DECLARE_METATYPE(RouteMessage)
