/*
 * Makes one-colour PNG data and compares pictures pixel by pixel. The minimise check grabs the
 * same area before, during and after, and measures both later pictures against the first.
 */
#include "tests/support/test_images.h"

#include "platform/qt_window_manager.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QSet>
#include <QWidget>

namespace testing_support {

QByteArray pngBytes(QColor color, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

double differingShare(const QImage &a, const QImage &b)
{
    // The null check also keeps the division below from being 0 / 0, so two null pictures count as
    // wholly different.
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    qsizetype differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    // Two differing pixels in a 4 x 4 picture give 2 / 16 = 0.125.
    return double(differing) / (double(a.width()) * a.height());
}

int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

MinimisedLook lookThroughMinimise(QWidget *window, QRect area)
{
    platform::QtWindowManager windowSystem(window); // as the title bar's 최소화 asks
    const QImage before = window->grab(area).toImage();
    MinimisedLook look;
    look.coloursBefore = colourCount(before);
    windowSystem.minimize();
    QCoreApplication::processEvents();
    // If the window did not reach the state asked for, no picture is taken and the share keeps its
    // default of 1.0.
    if (window->isMinimized())
        look.minimised = differingShare(window->grab(area).toImage(), before);
    windowSystem.restore();
    QCoreApplication::processEvents();
    if (!window->isMinimized())
        look.restored = differingShare(window->grab(area).toImage(), before);
    return look;
}

} // namespace testing_support
