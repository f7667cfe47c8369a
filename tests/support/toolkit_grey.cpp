/*
 * Searches a picture for a solid block of the toolkit's grey, and swaps the application's palette
 * and style sheet for the lifetime of an object.
 */
#include "tests/support/toolkit_grey.h"

#include <QApplication>
#include <QImage>

namespace testing_support {

std::optional<QPoint> toolkitGreyPatch(const QImage &image)
{
    // In this format each pixel is one 32-bit QRgb, which the cast below relies on; the mask there
    // leaves alpha out.
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    constexpr int kSide = 3;
    const auto grey = [&pixels](int x, int y) {
        return (reinterpret_cast<const QRgb *>(pixels.constScanLine(y))[x] & 0xFFFFFF) == (kToolkitGrey & 0xFFFFFF);
    };
    // A 5 pixel wide picture is tried at x = 0 to 2; one under 3 pixels either way has no patch.
    for (int y = 0; y + kSide <= pixels.height(); ++y) {
        for (int x = 0; x + kSide <= pixels.width(); ++x) {
            bool patch = true;
            for (int dy = 0; dy < kSide && patch; ++dy) {
                for (int dx = 0; dx < kSide && patch; ++dx)
                    patch = grey(x + dx, y + dy);
            }
            if (patch)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

StyledApplication::StyledApplication(const QPalette &palette)
    : m_palette(QApplication::palette())
    , m_styleSheet(qApp->styleSheet())
{
    qApp->setStyleSheet(QStringLiteral("QScrollBar:vertical { width: 6px; }"));
    QApplication::setPalette(palette);
}

StyledApplication::~StyledApplication()
{
    qApp->setStyleSheet(m_styleSheet);
    QApplication::setPalette(m_palette);
}

} // namespace testing_support
