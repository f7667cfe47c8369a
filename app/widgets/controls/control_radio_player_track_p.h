#pragma once

// Also included by: control_radio_player.cpp

#include "app/widgets/controls/control_radio_player_track.h"

#include <QAbstractSlider>
#include <QColor>
#include <QPointer>

// The value shown above the thumb while the listener drags: a small bubble in the bar's
// colour, drawn in the window over whatever lies above the bar.
class RadioSliderValueLabel : public QWidget
{
    Q_OBJECT
public:
    explicit RadioSliderValueLabel(QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    void setColor(const QColor &color);
    // Puts the bubble above the point (in track's coordinates) in track's window.
    void showAbove(QWidget *track, QPointF point);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_color;
};
