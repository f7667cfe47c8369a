#pragma once

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QSize>

class QImage;
class QWidget;

namespace testing_support {

// The PNG bytes of a picture of one colour.
QByteArray pngBytes(QColor color, QSize size = QSize(4, 4));

// The share of the pixels (0 to 1) in which two pictures differ; 1 when their sizes differ.
// A small share lets a drawing count as the same while a text in it scrolls.
double differingShare(const QImage &a, const QImage &b);
// The number of colours a picture holds (one for an empty ground).
int colourCount(const QImage &image);

// How an area of a window looks as the window system minimises the window where no window
// manager answers (the window stays on the screen, and no show follows the hide), and once
// it is restored: the share of the area's pixels that differ from before, each.
struct MinimisedLook
{
    int coloursBefore = 0; // more than a few: something was drawn there
    double minimised = 1.0;
    double restored = 1.0;
};
MinimisedLook lookThroughMinimise(QWidget *window, QRect area);

} // namespace testing_support
