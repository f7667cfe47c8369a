/*
 * Paints one picture scaled to the button's width; it is read in the first paint, because the
 * stored ratio starts at 0 and so differs from the window's.
 */
#include "app/widgets/controls/live_panel.h"

#include "app/widgets/controls/widget_utils.h"

#include <QPainter>

LivePanel::LivePanel(const QString &assetPath, QWidget *parent)
    : QAbstractButton(parent)
    , m_assetPath(assetPath)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void LivePanel::paintEvent(QPaintEvent *)
{
    if (devicePixelRatioF() != m_pictureRatio) {
        m_pictureRatio = devicePixelRatioF();
        m_picture = assetImage(m_assetPath, m_pictureRatio);
    }
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fitted to the width, centred in the height.
    const QSizeF logical = m_picture.deviceIndependentSize();
    // A 200 x 100 picture on a button 100 wide and 45 high is drawn 50 high from y = -2.5.
    const qreal shown = logical.width() > 0 ? width() * logical.height() / logical.width() : height();
    painter.drawImage(QRectF(0, (height() - shown) / 2, width(), shown), m_picture, QRectF(m_picture.rect()));
}
