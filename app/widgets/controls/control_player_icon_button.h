#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <QString>

// One icon drawn for painting, kept until the icon, size, ratio or colour asked for changes.
class PlayerIconCache
{
public:
    // The icon at size × ratio device pixels with that ratio, filled with the colour when it
    // is valid; null when the artwork is missing.
    const QPixmap &get(const QString &path, int size, qreal devicePixelRatio, const QColor &color);

private:
    QString m_key;
    QPixmap m_pixmap;
};

// A button that is one icon of the application's artwork, drawn at a size in logical pixels,
// in one colour (the icon's shape filled with it) or, without a colour, as drawn. Sharp at
// any device pixel ratio: the "@2x" artwork is used where the screen asks for it.
class PlayerIconButton : public QAbstractButton
{
    Q_OBJECT
public:
    // path: "assets/images/…png"; an invalid colour draws the icon as it is.
    PlayerIconButton(const QString &path, int iconSize, QColor color = {}, QWidget *parent = nullptr);

    const QString &iconPath() const { return m_path; }
    void setIconPath(const QString &path);
    const QColor &color() const { return m_color; }
    void setColor(const QColor &color);
    int iconSizePx() const { return m_iconSize; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_path;
    int m_iconSize;
    QColor m_color;
    PlayerIconCache m_cache;
};
