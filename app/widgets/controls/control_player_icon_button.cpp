/*
 * Draws one artwork icon centred in a button, recoloured when a valid colour is set. The setters
 * only store a value and ask for a repaint; paintEvent then passes the current values to the
 * cache, which makes a new pixmap when their combined key differs from the last one.
 */
#include "app/widgets/controls/control_player_icon_button.h"

#include "app/widgets/controls/widget_utils.h"

#include <QIcon>
#include <QPainter>

PlayerIconButton::PlayerIconButton(const QString &path, int iconSize, QColor color, QWidget *parent)
    : QAbstractButton(parent)
    , m_path(path)
    , m_iconSize(iconSize)
    , m_color(std::move(color))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void PlayerIconButton::setIconPath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    update();
}

void PlayerIconButton::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QSize PlayerIconButton::sizeHint() const
{
    return QSize(m_iconSize, m_iconSize);
}

const QPixmap &PlayerIconCache::get(const QString &path, int size, qreal devicePixelRatio, const QColor &color)
{
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(path)
                            .arg(size)
                            .arg(devicePixelRatio)
                            .arg(color.isValid() ? color.name(QColor::HexArgb) : QString());
    if (key == m_key)
        return m_pixmap;
    // Stored before loading, so a null pixmap is remembered too and missing artwork is not looked
    // up at every paint.
    m_key = key;
    m_pixmap = assetIcon(path).pixmap(QSize(size, size), devicePixelRatio);
    if (!m_pixmap.isNull() && color.isValid()) {
        QPainter painter(&m_pixmap);
        // SourceIn keeps the icon's alpha and replaces its colour, so soft edges stay soft.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // The painter works in logical units on a pixmap with a ratio: 48 device pixels at ratio 2
        // are filled as 24.
        painter.fillRect(QRectF(QPointF(0, 0), m_pixmap.deviceIndependentSize()), color);
    }
    return m_pixmap;
}

void PlayerIconButton::paintEvent(QPaintEvent *)
{
    const QPixmap &pixmap = m_cache.get(m_path, m_iconSize, devicePixelRatioF(), m_color);
    if (pixmap.isNull())
        return;
    QPainter painter(this);
    const QSizeF size = pixmap.deviceIndependentSize();
    painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), pixmap);
}
