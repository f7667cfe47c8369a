#pragma once

#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/focus_ring.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QStyleFactory>

#include <algorithm>
#include <cstdlib>

// What the keyboard's focus draws, for the tests of the screens that show it: the
// application's style and ring as its look sets them up, and what a picture of a window shows
// of them.
namespace focus_marks {

inline void installAppFocusLook()
{
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(FocusRing::withoutFocusMarks(fusion));
    FocusRing::install();
}

// The colour at a logical point of a picture taken at any ratio.
inline QColor at(const QImage &image, QPointF point)
{
    return image.pixelColor((point * image.devicePixelRatio()).toPoint());
}

// Whether the ring's colour runs around the button (in the picture's logical coordinates) at
// the middle of each side, along the middle of its stroke.
inline bool ringedAt(const QImage &image, const QRect &button)
{
    const qreal out = FocusRing::kGap + FocusRing::kWidth / 2.0;
    const QRectF ring = QRectF(button).adjusted(-out, -out, out, out);
    const QColor colour = RoziziTheme::color(ThemeColor::accentBright);
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24 && std::abs(a.blue() - b.blue()) <= 24;
    };
    for (const QPointF point : {QPointF(ring.left(), ring.center().y()), QPointF(ring.right(), ring.center().y()),
                                QPointF(ring.center().x(), ring.top()), QPointF(ring.center().x(), ring.bottom())}) {
        if (!near(at(image, point), colour))
            return false;
    }
    return true;
}

// Whether the ring's colour runs along the middle of each side of the ring drawn in box (the
// ring's own widget, in the picture's logical coordinates): its stroke lies half its width
// inside the box, also where the box was cut at the window's edge.
inline bool ringDrawnIn(const QImage &image, const QRect &box)
{
    constexpr int margin = FocusRing::kGap + FocusRing::kWidth;
    return ringedAt(image, box.adjusted(margin, margin, -margin, -margin));
}

// The pixels of area (logical) with more blue than the greys of a black, white and grey
// page: marks of focus.
inline int bluePixels(const QImage &image, const QRect &area)
{
    const qreal ratio = image.devicePixelRatio();
    const QRect pixels = QRect(area.topLeft() * ratio, area.size() * ratio) & image.rect();
    int count = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += pixel.blue() - std::max(pixel.red(), pixel.green()) > 40 ? 1 : 0;
        }
    }
    return count;
}

} // namespace focus_marks
