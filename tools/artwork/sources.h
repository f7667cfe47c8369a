#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <stdexcept>

namespace artwork {

// What went wrong, for the build log; the tool then exits non-zero.
class Failure : public std::runtime_error
{
public:
    explicit Failure(const QString &what)
        : std::runtime_error(what.toStdString())
    {
    }
};

// The per-channel parameters the pictures are drawn from. The colours and names come from
// the application's own sources, so that the pictures follow the theme and the station table.
struct Channels
{
    QList<QColor> colors; // the theme colours, in channel order (the last is the podcast tab's)
    QList<QString> names; // the names of the live channels

    static Channels read(const QString &themeSource, const QString &stationSource);

    // "1" (a theme colour), "1*0.4" (its brightness times 0.4), "1+0.3" (mixed with white
    // by 0.3) or "#RRGGBB".
    QColor color(const QString &ref) const;
};

QString readText(const QString &path);
QJsonObject readJsonObject(const QString &path);

// The path of the "@2x" variant Qt looks for beside a picture: "a/b.png" -> "a/b@2x.png",
// "a/b.9.png" -> "a/b@2x.9.png".
QString at2x(const QString &path);

} // namespace artwork
