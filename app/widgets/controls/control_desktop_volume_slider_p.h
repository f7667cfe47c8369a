#pragma once

#include "app/widgets/controls/control_desktop_volume_slider.h"
#include "platform/media_engine/media_engine.h"
#include "toolkit/route_transition.h"

#include <QAbstractSlider>
#include <QColor>
#include <QPointer>
#include <QWidget>

// The card with the volume track and its thumb; its value is the volume in thousandths.
class VolumeTrackSlider : public QAbstractSlider
{
    Q_OBJECT
public:
    static constexpr int kSteps = 1000;
    static constexpr qreal kCardThickness = 52.5;
    static constexpr qreal kCardRadius = 35;
    static constexpr qreal kTrackHeight = 4;
    static constexpr qreal kThumbRadius = 8;
    static constexpr qreal kTrackInset = 20; // from the card's ends to the track's

    explicit VolumeTrackSlider(Qt::Orientation orientation, QWidget *parent = nullptr);

    void setColors(const QColor &active, const QColor &inactive, const QColor &background, const QColor &thumb);

    // The card and the track in this widget (vertical: the minimum at the bottom).
    QRectF cardRect() const;
    // The track's ends: from the minimum's end to the maximum's, along the orientation.
    QPointF trackStart() const;
    QPointF trackEnd() const;
    // The value (0 to kSteps) under a point.
    int valueAt(QPointF point) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_active;
    QColor m_inactive;
    QColor m_background;
    QColor m_thumb;
};
