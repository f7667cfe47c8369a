/*
 * Draws an image asset centred in a fixed box, optionally tinted. The picture is scaled to the
 * screen's real pixels at the first paint and kept, to be made again only when the path, the box
 * or the pixel ratio changes.
 */
#include "app/widgets/controls/asset_icon.h"

#include "app/widgets/controls/widget_utils.h"

#include <QPainter>

#include <algorithm>

AssetIcon::AssetIcon(const QString &path, QSize size, std::optional<QColor> tint, QWidget *parent)
    : QWidget(parent)
    , m_path(path)
    , m_tint(std::move(tint))
{
    setFixedSize(size);
}

// Keeps the image's proportions: 200 by 100 at width 30 gives 30 by 15. The height is at least 1,
// even for a very flat image, and an image that cannot be loaded gives a square.
QSize AssetIcon::sizeAtWidth(const QString &path, int width)
{
    const QImage natural = assetImage(path);
    if (natural.isNull() || natural.width() <= 0)
        return QSize(width, width);
    return QSize(width, std::max(1, qRound(1.0 * width * natural.height() / natural.width())));
}

void AssetIcon::setPath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    m_drawnRatio = 0; // made again at the next paint
    update();
}

void AssetIcon::paintEvent(QPaintEvent *)
{
    // Compared at every paint: the window may have gone to a screen of another ratio.
    const qreal ratio = devicePixelRatioF();
    // Ratio and box are noted even when loading fails, so a missing image is not loaded again at
    // every paint.
    if (ratio != m_drawnRatio || size() != m_drawnBox) {
        m_drawnRatio = ratio;
        m_drawnBox = size();
        m_pixmap = QPixmap();
        // From its largest file (the @2x one where there is one), only ever scaled down.
        QImage source = assetImage(m_path, 2.0);
        if (!source.isNull()) {
            if (m_tint)
                source = tintedImage(source, *m_tint);
            // An image of 24 by 12 logical pixels in a 15 by 15 box becomes 15 by 7.5, which at
            // ratio 2 is 30 by 15 real pixels.
            const QSizeF logical = source.deviceIndependentSize().scaled(QSizeF(size()), Qt::KeepAspectRatio);
            const QSize pixels(std::max(1, qRound(logical.width() * ratio)), std::max(1, qRound(logical.height() * ratio)));
            source.setDevicePixelRatio(1.0);
            m_pixmap = QPixmap::fromImage(source.size() == pixels ? source : source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            m_pixmap.setDevicePixelRatio(ratio);
        }
    }
    if (m_pixmap.isNull())
        return;
    const QSizeF shown = m_pixmap.deviceIndependentSize();
    QPainter painter(this);
    // Centres the picture along the side it does not fill: 7.5 high in a box of 15 starts at 3.75.
    painter.drawPixmap(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), m_pixmap);
}
