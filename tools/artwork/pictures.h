#pragma once

#include "sources.h"

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QSize>
#include <QString>

namespace artwork {

// Everything a picture is drawn from: its entry in the pictures' parameter file, the
// channels and the dod mark (an SVG whose parts the splash animates by id).
struct PictureInput
{
    QString name;
    QJsonObject params;
    Channels channels;
    QString markSvg;
};

QSize logicalSize(const PictureInput &input);

// One still picture at the given scale (1 or 2), transparent where the kind allows it.
QImage drawPicture(const PictureInput &input, int scale);

// The frames of an animated picture, at scale 1.
QList<QImage> drawFrames(const PictureInput &input);

// The application font, which every text in the pictures is set in.
QString checkApplicationFont();

} // namespace artwork
