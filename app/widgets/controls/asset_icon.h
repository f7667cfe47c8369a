#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>

// An icon of the application's assets drawn at the pixel ratio of the screen it is on: made
// from the asset's largest file (its @2x one where there is one), scaled to the box's device
// pixels at that ratio (its aspect kept, centred), optionally tinted; made again when the
// ratio or the size changes. Never a 1× pixmap scaled up: at 2× an icon is as sharp as the
// icons drawn by the style around it.
class AssetIcon : public QWidget
{
    Q_OBJECT
public:
    // size: the icon's box in logical pixels (the widget's fixed size).
    AssetIcon(const QString &path, QSize size, std::optional<QColor> tint = std::nullopt, QWidget *parent = nullptr);

    // The box of the asset at width, its aspect kept (a square one without the asset).
    static QSize sizeAtWidth(const QString &path, int width);

    QString path() const { return m_path; }
    void setPath(const QString &path);
    // The picture as drawn last: its device pixel ratio and its pixels (the box × the ratio).
    QPixmap drawn() const { return m_pixmap; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_path;
    std::optional<QColor> m_tint;
    QPixmap m_pixmap;
    QSize m_drawnBox;
    qreal m_drawnRatio = 0;
};
