#pragma once

#include "app/utils/rozizi_theme.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

// The track of the application's sliders: a bar of the theme's track height across the
// whole width of the slider, centred vertically, in the active colour up to the thumb and the
// inactive colour after it. Independent of QStyle: a slider widget calls it from paintEvent.
class RoziziRoundedRectSliderTrackShape
{
public:
    struct Segment
    {
        QRectF rect;
        QColor color;
        qreal radius = 0;
        bool roundLeft = true;  // both left corners
        bool roundRight = true; // both right corners
    };

    // box: the slider's size; offset: where the box is painted.
    QRectF getPreferredRect(QSizeF box, const RoziziThemeData::SliderTheme &theme, QPointF offset = {}) const;

    // The two segments that paint draws, start first; nothing without a track height above 0.
    // enableAnimation runs from 0 (disabled colours) to 1 (enabled colours).
    QList<Segment> segments(QPointF offset, qreal enableAnimation, Qt::LayoutDirection direction, QPointF thumbCenter, QSizeF box,
                            const RoziziThemeData::SliderTheme &theme) const;

    void paint(QPainter &painter, QPointF offset, qreal enableAnimation, Qt::LayoutDirection direction, QPointF thumbCenter,
               QSizeF box, const RoziziThemeData::SliderTheme &theme) const;

    static QColor lerp(const QColor &from, const QColor &to, qreal t);
};
