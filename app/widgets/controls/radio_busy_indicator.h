#pragma once

#include "platform/scheduler.h"

#include <QColor>
#include <QWidget>

// The indeterminate progress shown while the player loads or buffers: a thin line with a
// part sweeping across, or a turning arc. It moves only while shown.
class RadioBusyIndicator : public QWidget
{
    Q_OBJECT
public:
    enum class Shape {
        line,
        circle
    };
    static constexpr int kFrameMs = 33;
    static constexpr int kLineHeight = 4;

    RadioBusyIndicator(Shape shape, QWidget *parent = nullptr);

    void setColor(const QColor &color);
    bool isRunning() const { return m_frames.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    const Shape m_shape;
    QColor m_color;
    qint64 m_startMs = 0; // on the monotonic clock
    platform::ScheduledTimer m_frames;
};
