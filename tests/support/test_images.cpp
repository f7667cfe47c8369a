#include "tests/support/test_images.h"

#include <QBuffer>
#include <QImage>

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

} // namespace testing_support
